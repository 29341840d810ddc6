#!/usr/bin/env bash
# Fails when a source folder includes a folder above it in the layer list, a folder that isn't
# in the list, when two folders include each other, or when a folder includes another on its
# line of the list that begins "apart:". Each finding names the file and the include.
#
# usage: scripts/check-layers.sh [src folder]
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/.." && pwd)/src}

# Top to bottom; folders on one line share a rank. Those on an "apart:" line are rooms side by
# side: each uses what lies below it, never one of the others.
layers=(
  "SelfTests"
  "SelfTests/Analysis"
  "SelfTests/Activity SelfTests/Localization SelfTests/Usage SelfTests/Transcription SelfTests/Synthetic SelfTests/Catalog SelfTests/Updates SelfTests/MainWindow SelfTests/Models SelfTests/Speakers SelfTests/Edits"
  "SelfTests/Frame"
  "MainWindow/Frame"
  "apart: MainWindow/Sidebar MainWindow/RecordingPage"
  "apart: MainWindow/Recorder MainWindow/Answers MainWindow/EditedCopies"
  "MainWindow/Transcript"
  "MainWindow/Toolkit"
  "MainWindow/State"
  "UI SpeakerNaming Settings Account Update"
  "App"
  "Library"
  "Analysis"
  "Transcription"
  "Recording"
  "Models"
  "Detection"
  "AudioSystem"
  "Activity"
  "Network"
  "Core"
  "Platform/PipeWire Platform/AudioFile Platform/AudioPlayer Platform/BrowserTabs Platform/Calendar Platform/Secrets Platform/Symbols"
  "Platform"
  "Foundation"
)
declare -A rank apart
for i in "${!layers[@]}"; do
  line=${layers[i]}
  for folder in ${line#apart:}; do
    rank[$folder]=$i
    if [[ $line == apart:* ]]; then apart[$folder]=$i; fi
  done
done

declare -A uses
problems=0
while IFS= read -r file; do
  relative=${file#"$src"/}
  folder=${relative%/*}
  [[ $folder == "$relative" ]] && continue   # main.cpp sits on top of everything
  [[ -n ${rank[$folder]+set} ]] && continue
  echo "$relative: folder '$folder' is not in the layer list"
  problems=1
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \))

while IFS= read -r hit; do
  file=${hit%%:*}
  relative=${file#"$src"/}
  folder=${relative%/*}
  [[ $folder == "$relative" || -z ${rank[$folder]+set} ]] && continue
  included=${hit#*\"}
  included=${included%%\"*}
  target=${included%/*}
  [[ $target == "$included" || $target == "$folder" ]] && continue
  if [[ -z ${rank[$target]+set} ]]; then
    echo "$relative: includes \"$included\" from '$target', which is not in the layer list"
    problems=1
  elif ((rank[$target] < rank[$folder])); then
    echo "$relative: includes \"$included\": '$target' lies above '$folder'"
    problems=1
  elif [[ -n ${apart[$folder]+set} && ${apart[$target]-} == "${apart[$folder]}" ]]; then
    echo "$relative: includes \"$included\": '$target' and '$folder' are rooms apart"
    problems=1
  fi
  uses["$folder>$target"]="$relative: includes \"$included\""
done < <(grep -rE --include='*.h' --include='*.cpp' --include='*.h.in' '^#[[:space:]]*include[[:space:]]*"' "$src" | sort)

for pair in "${!uses[@]}"; do
  from=${pair%>*}
  to=${pair#*>}
  if [[ -n ${uses["$to>$from"]+set} && $from < $to ]]; then
    echo "'$from' and '$to' include each other: ${uses[$pair]}; ${uses["$to>$from"]}"
    problems=1
  fi
done

((problems == 0)) && echo "check-layers: every include points to the same folder or a lower one"
exit "$problems"
