#!/usr/bin/env bash
# Runs scripts/check-layers.sh over copies of the source tree, each with one include added: the
# main window's rooms on an "apart:" line may not include one another, no room includes one
# above it, and a room includes those below it; the copy as it is passes.
#
# usage: tests/check-layers-test.sh scripts/check-layers.sh src
set -euo pipefail
script=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# file that gets the include | the header it includes | a line of the findings, or "" for a pass
cases=(
  "||"
  "MainWindow/RecordingPage/ShowPicker.cpp|MainWindow/Sidebar/RecordingRow.h|'MainWindow/Sidebar' and 'MainWindow/RecordingPage' are rooms apart"
  "MainWindow/Sidebar/RecordingRow.cpp|MainWindow/RecordingPage/StatusBox.h|'MainWindow/RecordingPage' and 'MainWindow/Sidebar' are rooms apart"
  "MainWindow/Answers/MarkdownRows.cpp|MainWindow/EditedCopies/FindReplaceModel.h|'MainWindow/EditedCopies' and 'MainWindow/Answers' are rooms apart"
  "MainWindow/Recorder/NoticeBackground.cpp|MainWindow/Answers/PromptModelItems.h|'MainWindow/Answers' and 'MainWindow/Recorder' are rooms apart"
  "MainWindow/State/RecordingAudio.cpp|MainWindow/Toolkit/DelayedSpinner.h|'MainWindow/Toolkit' lies above 'MainWindow/State'"
  "MainWindow/Transcript/TextCaret.cpp|MainWindow/Answers/MarkdownRows.h|'MainWindow/Answers' lies above 'MainWindow/Transcript'"
  "MainWindow/Toolkit/RenameForm.cpp|MainWindow/Frame/SheetSlot.h|'MainWindow/Frame' lies above 'MainWindow/Toolkit'"
  "MainWindow/Answers/MarkdownRows.cpp|MainWindow/Transcript/TextCaret.h|"
  "MainWindow/Sidebar/RecordingRow.cpp|MainWindow/Recorder/NoticeBackground.h|"
  "MainWindow/Frame/SheetSlot.cpp|MainWindow/State/RecordingAudio.h|"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r file header expected <<<"$entry"
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  [[ -n $file ]] && printf '#include "%s"\n' "$header" >>"$work/src/$file"
  status=0
  findings=$("$script" "$work/src") || status=$?
  if [[ -z $expected ]]; then
    ((status == 0)) || { echo "FAIL: ${file:-the tree as it is} including ${header:-nothing} was refused:"; echo "$findings"; failures=$((failures + 1)); }
  elif ((status == 0)) || ! grep -qF -- "$expected" <<<"$findings"; then
    echo "FAIL: $file including $header: expected \"$expected\", got (status $status):"
    echo "$findings"
    failures=$((failures + 1))
  fi
done

((failures == 0)) && echo "check-layers-test: every case as expected"
exit "$failures"
