<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
<context>
    <name>AccountLink</name>
    <message>
        <source>Add Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys on OpenRouter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy on OpenRouter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credit…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountMenuItems</name>
    <message>
        <source>Parleyminder credit: %1</source>
        <extracomment>%1 = the credit available (&quot;€4.20&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountSettingsSection</name>
    <message>
        <source>Your invitation was emailed to %1. Forward it to whoever you want to invite.</source>
        <extracomment>%1 = the address the invitation went to</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An email to forward to someone: once they&apos;ve signed in with your code, you get %1 of credit, and they start with %2 more.</source>
        <extracomment>Both %1 = the same amount of credit (&quot;€1&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The credit for referrals is used up for now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit is bought by card through Stripe; the receipt comes from Link, and the card statement reads %1. Transcripts and answers made this way name %2.</source>
        <extracomment>%1 = what the card statement reads, %2 = the product&apos;s web address</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As soon as credit is added, recordings are transcribed through Parleyminder even with a key saved below: with the same model when Parleyminder offers it, else with MAI-Transcribe 2. Settings → Transcription names the route next to each model, and can choose another.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buy Again (€%1)</source>
        <extracomment>%1 = the pack bought last, in euros</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>€%1 before VAT</source>
        <extracomment>A pack in the Add Credit… menu: %1 = euros</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountSheet</name>
    <message>
        <source>Sign in to Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about %1 of audio</source>
        <extracomment>%1 = a duration (&quot;36 h&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio is counted with %1 at today&apos;s price; prompts are paid from the same credit.</source>
        <extracomment>%1 = the transcription model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prices are before VAT, which Stripe adds on its payment page, in your browser. The receipt comes from Link, and the card statement reads %1.</source>
        <extracomment>%1 = what the card statement reads</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AccountTexts</name>
    <message>
        <source>Transcriptions and prompts through Parleyminder are paid from your credit, in euros, at the prices Browse All Models… shows: no key, no subscription. A new account gets %1 of credit to try it, for 30 days.</source>
        <extracomment>%1 = the credit a new account gets (&quot;€2&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcriptions and prompts through Parleyminder are paid from your credit, in euros, at the prices Browse All Models… shows: no key, no subscription.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check your email: a code was sent to %1. Type it here and this computer is signed in.</source>
        <extracomment>%1 = the address the code was sent to</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signed in as %1</source>
        <extracomment>%1 = the account&apos;s email address</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActivityDay</name>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActivityEntry</name>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analysis</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActivityEntryLook</name>
    <message>
        <source>All Entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Successes, Warnings and Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warnings and Errors</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Errors Only</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnalysisDocument</name>
    <message>
        <source>Its text isn&apos;t UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnswerLimit</name>
    <message>
        <source>the longest answer</source>
        <extracomment>Completes &quot;&lt;model&gt; reached …&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the most it writes in one answer</source>
        <extracomment>Completes &quot;&lt;model&gt; reached …&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the end of its context, the transcript taking the rest</source>
        <extracomment>Completes &quot;&lt;model&gt; reached …&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raise Longest answer in Settings → Prompts, or choose a lower effort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a lower effort, or a model that writes longer answers, in Settings → Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a lower effort, or a model that takes more, in Settings → Prompts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnthropicError</name>
    <message>
        <source>Your Anthropic credit balance is too low. Add credits in the Claude Console, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic rejected the API key. Paste another key in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic is overloaded. Try again in a few minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic&apos;s rate limit was reached (%1). Try again in a minute.</source>
        <extracomment>%1 = Anthropic&apos;s message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic returned an error (%1): %2</source>
        <extracomment>%1 = the HTTP status, %2 = Anthropic&apos;s message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic&apos;s answer stopped before its end (%1). Try again.</source>
        <extracomment>%1 = why the answer stopped, a whole explanation of the connection&apos;s failure</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from Anthropic: %1</source>
        <extracomment>%1 = what was wrong with the answer, a clause</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic&apos;s safeguards declined the request (%1).</source>
        <extracomment>%1 = the category of Anthropic&apos;s safeguards that declined (&quot;cyber&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model declined the request.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose another model for this prompt in Settings → Prompts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnthropicModels</name>
    <message>
        <source>Billed by Anthropic</source>
        <extracomment>In the model picker, in place of a price</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AnthropicStreamReader</name>
    <message>
        <source>the connection closed before the answer&apos;s end</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppModel</name>
    <message>
        <source>No app is in a call, so everything the computer plays is recorded instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone couldn&apos;t be changed to %1: %2</source>
        <extracomment>A warning while recording. %1 is the microphone&apos;s name, %2 the error.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is still being recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 couldn&apos;t be recorded again either: no microphone is being recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone is being recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone changed to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Was %1. The track goes on in the same file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone was recorded until now; the track starts with silence up to here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone access is off, so your voice isn&apos;t recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System audio: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording couldn&apos;t start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 stopped after %2, saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording couldn&apos;t be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Raw tracks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone track is completely silent. Check the microphone permission and the selected microphone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system audio track is completely silent. If others were speaking, check that the call plays through this computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone was never heard speaking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You spoke %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A recording was interrupted: what was recorded until %1 is saved as “%2”.</source>
        <extracomment>%1 = the time the recording ended, %2 = the recording&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A recording was interrupted and couldn&apos;t be saved, so its raw tracks stay in %1: %2</source>
        <extracomment>%1 = the folder of the raw tracks, %2 = why the recording couldn&apos;t be saved</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 renamed %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t rename %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 discarded after %2: its tracks are in the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording %1 discarded after %2, but its tracks couldn&apos;t be moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracks: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 stays in the Trash: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording couldn&apos;t be moved to the Trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t discard %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discarded %1: moved to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left the Mini Recorder as the %2 started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, and isn&apos;t transcribed: Transcribe does it, in the History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t analyze %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each new transcript is now analyzed automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings → Prompts turns it off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcripts aren&apos;t analyzed automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings → Prompts turns it on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call identified as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 started</source>
        <extracomment>The recorder&apos;s title while a call is detected. %1 is the call&apos;s name, such as Zoom meeting.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recordings can&apos;t be named after calendar events: Parleyminder has no access to your calendars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No event in your calendar matches the %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is “%2” in your calendar</source>
        <extracomment>Activity log. %1 is the call&apos;s name, %2 the calendar event&apos;s title.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording since %1</source>
        <extracomment>The menu-bar item&apos;s status. %1 is the time the recording started.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving the recording…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 in progress</source>
        <extracomment>The menu-bar item&apos;s status. %1 is the call&apos;s name, with its browser for a browser call.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for a call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Stop when you&apos;re done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · stops when the call ends</source>
        <extracomment>The recorder&apos;s subtitle while recording a call. %1 is the call&apos;s name, such as Zoom meeting.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its tracks are kept: nothing is lost</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing was recorded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This takes a few seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone + system audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 started. Record it?</source>
        <extracomment>The recorder offers to record a call matched to a calendar event. %1 is the call&apos;s name and where it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record this call %1?</source>
        <extracomment>The recorder offers to record a browser call. %1 is where it is, such as in Safari.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record this call?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1 to transcribe your recordings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not transcribing %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription of %1 starts in %2 s (it can be cancelled until then)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown skipped: transcribing %1 now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t transcribe %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic transcription of %1 cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t transcribe %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppRelease</name>
    <message>
        <source>it isn&apos;t a release description (%1)</source>
        <extracomment>%1 = the decoding error&apos;s message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the version “%1” can&apos;t name a file</source>
        <extracomment>%1 = the version as the feed gives it</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the archive&apos;s address isn&apos;t HTTPS: %1</source>
        <extracomment>%1 = the address as the feed gives it</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the archive&apos;s SHA-256 isn&apos;t 64 hexadecimal digits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it has no signature</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppSettings</name>
    <message>
        <source>Heads-up: I&apos;m recording this call and having it transcribed with Parleyminder, for my own notes. Tell me if you&apos;d rather I didn&apos;t.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ArchiveExtraction</name>
    <message>
        <source>the archive can&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioDevices</name>
    <message>
        <source>Finding an input stream on device %1</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is the number of the device.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finding audio device %1</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is the number of the device.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioFileError</name>
    <message>
        <source>the description of its audio is damaged</source>
        <extracomment>Why an audio file can&apos;t be used</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every frame of its audio is damaged</source>
        <extracomment>Why an audio file can&apos;t be used</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioImport</name>
    <message>
        <source>“%1” can&apos;t be read: %2</source>
        <extracomment>First %1 = the file&apos;s name, second %2 = the system&apos;s error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” has no sound to transcribe.</source>
        <extracomment>%1 = the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sound of “%1” couldn&apos;t be saved as an .m4a file: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioImporterHooks</name>
    <message>
        <source>Couldn&apos;t Import %1</source>
        <extracomment>An alert&apos;s title. %1 = the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio and video files (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioMixer</name>
    <message>
        <source>There was no audio to mix.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixing the audio failed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioSlicer</name>
    <message>
        <source>a slice couldn&apos;t be created (%1)</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription: %1 = the system&apos;s description of the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its format can&apos;t be converted</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>converting it failed (%1)</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription: %1 = the converter&apos;s description of the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a slice couldn&apos;t be written (%1)</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription: %1 = the system&apos;s description of the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file is missing</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it can&apos;t be read (%1)</source>
        <extracomment>Why a recording couldn&apos;t be prepared for transcription: %1 = the system&apos;s description of the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioSystemError</name>
    <message>
        <source>%1 failed (%2)</source>
        <extracomment>An audio failure in the recorder&apos;s warnings. %1 is what was being done (&quot;Creating the system audio tap&quot;), %2 the status (&apos;!dev&apos; or -111).</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ByteCountFormatter</name>
    <message>
        <source>%1 byte</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero KB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaughtError</name>
    <message>
        <source>Something unexpected went wrong.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatCompletionReader</name>
    <message>
        <source>a content filter stopped the answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the provider failed while writing it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the connection closed before the answer&apos;s end</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChoiceText</name>
    <message>
        <source>%1 or %2</source>
        <extracomment>A choice between names: %1 = all but the last, joined by &quot;, &quot;; %2 = the last (&quot;Europe or the United States&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClaudeCode</name>
    <message>
        <source>it failed (exit code %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from Claude Code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code didn&apos;t answer within %1 minutes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code wasn&apos;t found. Install it (%1) or set its path in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>couldn&apos;t start %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it exited with code %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClipPlayer</name>
    <message>
        <source>Playback didn&apos;t start.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLineInformation</name>
    <message>
        <source>Usage: parleyminder [parleyminder://…]
       parleyminder --self-test --&lt;suite&gt;

Records calls and meetings, transcribes them and answers prompts about them. Started
again, it hands its parleyminder:// links to the copy that runs.

  --self-test --&lt;suite&gt;  runs one of the program&apos;s own check suites (--self-test --list
                         lists the devices and audio processes)
  -h, --help             shows this help
  --version              shows the version
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionFailure</name>
    <message>
        <source>It happened %lld s into the request to %@.</source>
        <extracomment>After the system&apos;s “The network connection was lost.” or “The request timed out.”, when the stage it failed at isn&apos;t known: %lld = seconds, %@ = the server&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It happened %lld s into the request to %@, while it was being sent.</source>
        <extracomment>After the system&apos;s “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It happened %lld s into the request to %@, after it was sent and before any answer.</source>
        <extracomment>After the system&apos;s “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It happened %lld s into the request to %@, while the answer was coming.</source>
        <extracomment>After the system&apos;s “The network connection was lost.” or “The request timed out.”: %lld = seconds, %@ = the server&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer&apos;s network stayed up throughout: the problem lies with the server or the way to it.</source>
        <extracomment>The system saw no change in this computer&apos;s network while the request ran.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This computer&apos;s network went down or changed during the request.</source>
        <extracomment>The system saw this computer go offline or change networks (Wi-Fi, VPN…) while the request ran.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>request %@</source>
        <extracomment>Last of the details in parentheses after a connection lost: “(-1005 · HTTP/3 · 7.3 MB/8 MB · request 4a9e5a3a8c5c)”. %@ = the ID Parleyminder&apos;s server logs the request under</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Credential</name>
    <message>
        <source>OpenRouter API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemini API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder account token</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an OpenRouter API key</source>
        <extracomment>In sentences: &quot;Transcripts need an OpenRouter API key.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Gemini API key</source>
        <extracomment>In sentences: &quot;Transcripts need a Gemini API key.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an Anthropic API key</source>
        <extracomment>In sentences: &quot;Transcripts need an Anthropic API key.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a Parleyminder account token</source>
        <extracomment>In sentences: &quot;Transcripts need a Parleyminder account token.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings → Models</source>
        <extracomment>Where a key&apos;s field is, in sentences: &quot;add one in Settings → Models&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetectedMeeting</name>
    <message>
        <source>in %1</source>
        <comment>Where a browser call is: “Google Meet in Safari”. %1 = the browser&apos;s name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Teams meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom meeting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slack huddle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FaceTime call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WhatsApp call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Chrome call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Safari call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Meet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeviceTrackRecorder</name>
    <message>
        <source>Recording from audio device %1</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is the number of the device.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DiagnosticsViewModel</name>
    <message>
        <source>Current call: %1</source>
        <extracomment>%1 = the call&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In a call: %1</source>
        <extracomment>%1 = the apps&apos; names, separated by commas</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app in a call</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Effort</name>
    <message>
        <source>None</source>
        <comment>effort.none</comment>
        <extracomment>An effort level: no thinking at all</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimal</source>
        <extracomment>An effort level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Low</source>
        <extracomment>An effort level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Medium</source>
        <extracomment>An effort level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High</source>
        <extracomment>An effort level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extra High</source>
        <extracomment>An effort level</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max</source>
        <extracomment>An effort level: the most</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EngineFactory</name>
    <message>
        <source>Not signed in to Parleyminder: sign in in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No %1: add one in %2, or set %3.</source>
        <extracomment>First %1 = the key&apos;s name (&quot;Gemini API key&quot;), second %2 = where Settings has it (&quot;Settings → Models&quot;), third %3 = its environment variable</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t answer prompts: choose another model in Settings → Prompts.</source>
        <extracomment>%1 = the route&apos;s name (&quot;Claude Code&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t transcribe: choose another model in Settings → Transcription.</source>
        <extracomment>%1 = the route&apos;s name (&quot;Claude Code&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This model isn&apos;t offered in OpenRouter&apos;s %1 region: choose another model in Settings → Prompts, or another region in Settings → Models.</source>
        <extracomment>%1 = the region&apos;s name (&quot;Europe&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This model isn&apos;t offered in OpenRouter&apos;s %1 region: choose another model in Settings → Transcription, or another region in Settings → Models.</source>
        <extracomment>%1 = the region&apos;s name (&quot;Europe&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileError</name>
    <message>
        <source>“%1” isn&apos;t a regular file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be moved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be moved to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder “%1” couldn&apos;t be listed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” can&apos;t be moved to the Trash on this drive.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive is read-only: mount it for writing, or use a drive you can write to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive has no room for more files: delete some files on it, then try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive is full: make room on it, then try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your share of the drive is used up: make room on it, then try again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The drive can&apos;t hold that name: choose one without \ : * ? &quot; &lt; &gt; |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name is too long for the drive: choose a shorter one</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FolderMigration</name>
    <message>
        <source>Some files couldn&apos;t be moved from %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved what %1 held to %2, the app&apos;s new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kept under another name, as one by the same name was there:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t rename %1 to %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed %1 to %2, the app&apos;s new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folders not renamed: another copy of the app is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>They&apos;re renamed at the next launch once it&apos;s quit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recordings stay there: Settings shows it as the recordings folder.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Gemini</name>
    <message>
        <source>bad address %1</source>
        <extracomment>%1 = the path of an API address (&quot;/v1beta/files/abc&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Files API didn&apos;t return an upload address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Files API&apos;s answer isn&apos;t JSON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Files API didn&apos;t name the uploaded file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the uploaded audio was still being processed after %1 minutes</source>
        <extracomment>%1 = whole minutes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gemini couldn&apos;t process the uploaded audio (%1)</source>
        <extracomment>%1 = Gemini&apos;s reason, or &quot;no reason given&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no reason given</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the uploaded file has no address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transcription isn&apos;t finished and has no id to check it with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>still not finished after %1 minutes</source>
        <extracomment>%1 = whole minutes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transcript of this part came back incomplete (status: %1)</source>
        <extracomment>%1 = Gemini&apos;s status of the interaction (&quot;incomplete&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transcription couldn&apos;t be read (%1)</source>
        <extracomment>%1 = what couldn&apos;t be read, a clause: &quot;“steps” isn&apos;t a list&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the request was cancelled on Gemini&apos;s side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the interaction is waiting for input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer has no text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeminiModels</name>
    <message>
        <source>Billed by Google</source>
        <extracomment>In the model picker, in place of a price</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GeneralSettingsView</name>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1</source>
        <extracomment>%1 = the application&apos;s version: “0.3.0”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not checked yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last checked %1</source>
        <extracomment>%1 = the date and time of the last check</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To tell them apart, Parleyminder reads the addresses of the browser&apos;s open tabs.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder has no access to your calendars</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>GraphicalSession</name>
    <message>
        <source>Parleyminder needs a graphical session, and DISPLAY isn&apos;t set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder needs a graphical session, and the display %1 doesn&apos;t answer.</source>
        <extracomment>%1 = the display&apos;s name, such as :0 or wayland-0</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HTTPClient</name>
    <message>
        <source>not an HTTP response</source>
        <extracomment>Fills the provider&apos;s &quot;Unexpected answer from %@: %@&quot; when the server&apos;s answer wasn&apos;t HTTP at all.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HTTPFailure</name>
    <message>
        <source>no message</source>
        <extracomment>Stands for a provider&apos;s message when its error gave none</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HTTPStatusText</name>
    <message>
        <source>continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>switching protocols</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>non-authoritative information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reset content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>partial content</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multiple choices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>moved permanently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>see other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>needs proxy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>temporarily redirected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>permanent redirect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unauthorized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>payment required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>forbidden</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>method not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no acceptable resource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>proxy authentication required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>request timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>conflict</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no longer exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>length required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>precondition failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>request too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>requested URL too long</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsupported media type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>requested range not satisfiable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>expectation failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unprocessable request</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many requests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>internal server error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unimplemented</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad gateway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>service unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>gateway timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsupported version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>informational</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redirected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>client error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>server error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>IOProcCapture</name>
    <message>
        <source>Creating the audio callback for device %1</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is the number of the device.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting audio device %1</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is the number of the device.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JSONRecord</name>
    <message>
        <source>%1 isn&apos;t %2</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = the key (&quot;data.usage&quot;), %2 = what it should be (&quot;a number&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = the key (&quot;data.usage&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds something other than objects</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = the key of a list (&quot;steps&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a whole number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>true or false</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a list of texts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it isn&apos;t JSON: %1 at byte %2</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = the parser&apos;s words, %2 = the byte offset</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it isn&apos;t JSON: %1</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = the parser&apos;s words</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the top level isn&apos;t an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it isn&apos;t a JSON object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t an object</source>
        <extracomment>Why JSON couldn&apos;t be read: %1 = where in the document (&quot;data[2]&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeychainPassword</name>
    <message>
        <source>No default keyring is set up: create or unlock one in the desktop&apos;s passwords app, or set %1</source>
        <extracomment>%1 = the environment variable read in place of a saved key, such as GEMINI_API_KEY</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error %1</source>
        <extracomment>In place of the system&apos;s reason when it gives none: %1 = the error code</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API key couldn&apos;t be saved in the keyring: %1</source>
        <extracomment>%1 = the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The API key couldn&apos;t be removed from the keyring: %1</source>
        <extracomment>%1 = the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuBarLabel</name>
    <message>
        <source>Parleyminder: %1</source>
        <extracomment>The tray item&apos;s tooltip. %1 is the recorder&apos;s status line.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelBrowserModel</name>
    <message>
        <source>No model is set up for prompts yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model is set up for transcription yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model here is known to tell speakers apart and keep no data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model here has a provider that keeps no data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model here is known to tell speakers apart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model known to tell speakers apart and keep no data matches “%1”.</source>
        <extracomment>%1 = what was searched</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model with zero data retention matches “%1”.</source>
        <extracomment>%1 = what was searched</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model known to tell speakers apart matches “%1”.</source>
        <extracomment>%1 = what was searched</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model matches “%1”.</source>
        <extracomment>%1 = what was searched</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prices are in US dollars per million tokens, sent and written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prices are in US dollars per hour of audio, at OpenRouter&apos;s global rates: in %1 they may be higher.</source>
        <extracomment>%1 = the OpenRouter region, as a sentence names it: “Europe”, “the United States”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prices are in US dollars per hour of audio.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero retention: a provider serving the model on OpenRouter keeps no data.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelCatalog</name>
    <message>
        <source>Your Claude plan</source>
        <extracomment>In the model picker, in place of a price</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 · Zero retention</source>
        <extracomment>A model picker&apos;s item: %@ = the model&apos;s name, with its route in parentheses</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 isn&apos;t offered in OpenRouter&apos;s %2 region (%3): choose another model, or another region in Settings → Models.</source>
        <extracomment>%1 = the model&apos;s name, %2 = the region&apos;s name (&quot;Europe&quot;), %3 = the region&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent through OpenRouter&apos;s %1 region (%2).</source>
        <extracomment>%1 = the region&apos;s name (&quot;Europe&quot;), %2 = the region&apos;s host</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 has a provider on OpenRouter that keeps no data (zero data retention).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every provider of %1 on OpenRouter may keep data: if your OpenRouter privacy settings require zero data retention, its requests are refused.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelInfo</name>
    <message>
        <source>%1/h</source>
        <extracomment>A transcription model&apos;s price per hour of audio: %1 = &quot;$0.36&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Price unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Free</source>
        <extracomment>A model&apos;s price</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 per M tokens</source>
        <extracomment>A text model&apos;s prices per million tokens: %1 = for input (&quot;$3&quot;), %2 = for output (&quot;$15&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effort: %1</source>
        <extracomment>A text model&apos;s abilities, in the picker: %1 = the one effort it takes (&quot;high&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effort: %1 to %2</source>
        <extracomment>A text model&apos;s abilities, in the picker: %1 = the least effort it takes (&quot;low&quot;), %2 = the most (&quot;max&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always reasons</source>
        <extracomment>A text model&apos;s abilities, in the picker</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reasoning on or off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <extracomment>A context length: %1 = the number of tokens</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1K tokens</source>
        <extracomment>A context length in thousands of tokens: %1 = &quot;128&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1M tokens</source>
        <extracomment>A context length in millions of tokens: %1 = &quot;1&quot; or &quot;1.5&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotHTTPResponse</name>
    <message>
        <source>The server&apos;s answer is not an HTTP response.</source>
        <extracomment>Why an answer from a server couldn&apos;t be used: it wasn&apos;t an HTTP answer.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OAuthCallback</name>
    <message>
        <source>no code came back</source>
        <extracomment>In &quot;OpenRouter didn&apos;t connect Parleyminder (%1)&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OAuthCallbackListener</name>
    <message>
        <source>en</source>
        <extracomment>The language code of this translation (&quot;de&quot;, &quot;fr&quot;), for the page shown in the browser</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back to Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder is finishing the connection to OpenRouter. You can close this tab and go back to Parleyminder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter didn&apos;t connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter didn&apos;t connect Parleyminder (%1). Go back to Parleyminder to try again.</source>
        <extracomment>%1 = OpenRouter&apos;s reason, or &quot;no code came back&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing here.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterAPI</name>
    <message>
        <source>Global</source>
        <extracomment>OpenRouter&apos;s region that routes anywhere</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <extracomment>OpenRouter&apos;s region</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>United States</source>
        <extracomment>OpenRouter&apos;s region</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the Global region</source>
        <extracomment>OpenRouter&apos;s region inside a sentence, after &quot;in&quot;: &quot;not offered in the Global region&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe</source>
        <comment>in a sentence</comment>
        <extracomment>OpenRouter&apos;s region</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the United States</source>
        <extracomment>OpenRouter&apos;s region inside a sentence, after &quot;in&quot;: &quot;may only be used in the United States&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the key&apos;s status couldn&apos;t be read (%1)</source>
        <extracomment>Fills &quot;Unexpected answer from %1: %2&quot;: %1 = why the key&apos;s status didn&apos;t read</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer has no key</source>
        <extracomment>Fills &quot;Connecting %1 didn&apos;t finish (%2)&quot;: the code exchange&apos;s answer held no key</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>error %1: %2</source>
        <extracomment>Fills &quot;Connecting %1 didn&apos;t finish (%2)&quot;: %1 = the HTTP status, %2 = the server&apos;s message</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterConnection</name>
    <message>
        <source>OpenRouter didn&apos;t send your browser back to Parleyminder within %1 minutes. Try Connect OpenRouter… again.</source>
        <extracomment>%1 = how many minutes were waited</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter didn&apos;t connect Parleyminder (%1). Try Connect OpenRouter… again.</source>
        <extracomment>%1 = OpenRouter&apos;s reason, or &quot;no code came back&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder couldn&apos;t wait for OpenRouter&apos;s answer: %1</source>
        <extracomment>%1 = the system&apos;s error</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterError</name>
    <message>
        <source>%1 didn&apos;t hand over a key (%2). Try Connect %1… again.</source>
        <extracomment>%1 = the provider, %2 = its message, %1 again in the button&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connecting %1 didn&apos;t finish (%2). Try Connect %1… again.</source>
        <extracomment>%1 = the provider, %2 = why, a clause; %1 again in the button&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 declined the request: %2</source>
        <extracomment>%1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the request: your %1 privacy settings allow only providers that keep no data (zero data retention), and none serving this model does. Choose a model marked Zero retention, or change the setting in Privacy on %1.</source>
        <extracomment>%1 = the provider, three times; its message is not shown</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s answer stopped before its end (%2). Try again.</source>
        <extracomment>%1 = the provider, %2 = why the answer stopped</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 returned an error (%2): %3</source>
        <extracomment>%1 = the provider, %2 = the HTTP status, %3 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from %1: %2</source>
        <extracomment>%1 = the provider, %2 = what was wrong, a clause</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter rejected the API key. Connect OpenRouter again, or paste another key, in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder doesn&apos;t recognize this computer&apos;s sign-in any more. Sign in again in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 rejected the API key. Paste another key in Settings → Models.</source>
        <extracomment>%1 = the provider</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %1 credits have run out (%2). Add credits, then try again.</source>
        <extracomment>%1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The %1 key&apos;s spending limit is used up (%2). Raise it, or wait until it resets, in Keys on %1, then try again.</source>
        <extracomment>%1 = the provider (twice), %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %1 credits are held by requests still being settled (%2). Try again in a minute, or add credits.</source>
        <extracomment>%1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This request could cost more than your %1 credits can hold at once (%2). Lower Longest answer in Settings → Prompts, or add credits, then try again.</source>
        <extracomment>%1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This request could cost more than your %1 credits can hold at once (%2). Add credits, then try again.</source>
        <extracomment>%1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 declined the request in this region: %2 Check Region in Settings → Models.</source>
        <extracomment>%1 = the provider, %2 = its message, a whole sentence</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your %1 key may only be used in %2. Choose %3 for Region in Settings → Models, then try again.</source>
        <extracomment>%1 = the provider, %2 = the regions inside a sentence (&quot;Europe or the United States&quot;), %3 = their names in Settings (&quot;Europe or United States&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterKeyStatus</name>
    <message>
        <source>None · %1 used</source>
        <extracomment>A key without a spending limit: %1 = what it spent (&quot;$25.50&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left of %2 today</source>
        <extracomment>%1 = what is left of the key&apos;s limit, %2 = the limit (&quot;$74.50 left of $100.00 today&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left of %2 this week</source>
        <extracomment>%1 = what is left of the key&apos;s limit, %2 = the limit</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left of %2 this month</source>
        <extracomment>%1 = what is left of the key&apos;s limit, %2 = the limit</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left of %2</source>
        <extracomment>A limit that never resets: %1 = what is left of it, %2 = the limit</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterModels</name>
    <message>
        <source>Price varies</source>
        <extracomment>In the model picker, in place of a price: a router&apos;s</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterSpeechEngine</name>
    <message>
        <source>%1 doesn&apos;t tell speakers apart: transcribing without speakers</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 gives text only, without times or speakers: transcribing without times or speakers</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t time each word: timing each passage instead</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t take a vocabulary: transcribing without the vocabulary</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t take the language: letting it recognize the language</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t take M4A audio: sending FLAC instead</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t take FLAC audio: sending WAV instead</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused it (%2). Remembered for this model: its next transcriptions go without it, until you choose Ask Again in Settings → Transcription.</source>
        <extracomment>A warning&apos;s details: %1 = the provider, %2 = its message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>with times for passages rather than words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in another audio format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 refused the part without saying what was wrong (%2), and took it %3. Remembered for this model: its next transcriptions are sent that way, until you choose Ask Again in Settings → Transcription.</source>
        <extracomment>A warning&apos;s details: %1 = the provider, %2 = its first message, %3 = how it took the part</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 answered without them, though they were asked for. Remembered for this model: its next transcriptions don&apos;t ask for them, until you choose Ask Again in Settings → Transcription.</source>
        <extracomment>A warning&apos;s details: %1 = the provider</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a slice couldn&apos;t be read (%1)</source>
        <extracomment>What went wrong preparing the audio, a clause: %1 = the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenRouterTranscriptionRequest</name>
    <message>
        <source>“%1” is neither a number nor a text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer has no text</source>
        <extracomment>What was wrong with a speech provider&apos;s answer, a clause</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the transcription couldn&apos;t be read (%1)</source>
        <extracomment>What was wrong with a speech provider&apos;s answer, a clause: %1 = why it couldn&apos;t be read</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PKCE</name>
    <message>
        <source>Parleyminder couldn&apos;t make a secure code to connect OpenRouter: %1</source>
        <extracomment>%1 = the system&apos;s reason</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParleyminderAccountModel</name>
    <message>
        <source>The code expired before it was typed, or too many wrong codes were tried. Try Sign In… again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>That code isn&apos;t right. Tries left: %n.</source>
        <extracomment>%n = how many codes can still be tried</extracomment>
        <translation>
            <numerusform>That code isn&apos;t right. Tries left: %n.</numerusform>
            <numerusform>That code isn&apos;t right. Tries left: %n.</numerusform>
        </translation>
    </message>
    <message>
        <source>Parleyminder doesn&apos;t recognize this computer&apos;s sign-in any more. Sign in again in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left · %2 of audio</source>
        <extracomment>The account&apos;s balance and the audio it transcribes: %1 = an amount (&quot;€4.20&quot;), %2 = a duration (&quot;28 h&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left · %2 to %3 of audio</source>
        <extracomment>The account&apos;s balance and the audio it transcribes, with the dearest and the cheapest model: %1 = an amount (&quot;€4.20&quot;), %2 and %3 = durations (&quot;3 h 10 min&quot;, &quot;28 h&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <extracomment>The account&apos;s balance: %1 = an amount (&quot;€4.20&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ParleyminderGateway</name>
    <message>
        <source>it couldn&apos;t be read (%1)</source>
        <extracomment>In &quot;Unexpected answer from Parleyminder&apos;s server: %1&quot;. %1 = the decoding error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>a ledger line isn&apos;t an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the answer has no token</source>
        <extracomment>In &quot;Unexpected answer from Parleyminder&apos;s server: %1&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the payment page&apos;s address can&apos;t be read</source>
        <extracomment>In &quot;Unexpected answer from Parleyminder&apos;s server: %1&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder&apos;s server returned an error (%1): %2</source>
        <extracomment>%1 = the HTTP status, %2 = the server&apos;s own message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from Parleyminder&apos;s server: %1</source>
        <extracomment>%1 = what was wrong with it, a clause: &quot;it couldn&apos;t be read (…)&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder doesn&apos;t recognize this computer&apos;s sign-in any more. Sign in again in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PermissionsSettingsView</name>
    <message>
        <source>Allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not allowed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not asked yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open it to check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tabs in %1</source>
        <extracomment>A permission row&apos;s title; %1 = a browser&apos;s name: “Google Chrome”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without these permissions Linux hands Parleyminder silence instead of audio.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptModelItems</name>
    <message>
        <source>Browse All Models…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptTooLong</name>
    <message>
        <source>The transcript and the prompt come to about %1: too many for %2, which takes %3, answer included.</source>
        <extracomment>%1 = the request&apos;s tokens, %2 = the model, %3 = the tokens the model takes (&quot;4K tokens&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a model that takes more for this prompt in Settings → Prompts, such as %1 (%2). Nothing was sent.</source>
        <extracomment>%1 = a model that takes more, %2 = the tokens it takes (&quot;128K tokens&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No model in the list takes that much. Nothing was sent.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PromptsSettingsView</name>
    <message>
        <source>%1 (not taken by %2: its default is used)</source>
        <extracomment>An effort the chosen model doesn&apos;t take; %1 = the effort: “High”, %2 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default (%1)</source>
        <extracomment>%1 = the effort level: “High”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 tokens</source>
        <extracomment>A longest answer; %1 = the number of tokens with the locale&apos;s grouping: “16,000”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More effort gives more thorough answers, more slowly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The longest answer counts the model&apos;s thinking too; an answer that reaches it is kept, marked as cut short. Claude Code sets its own.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys and Claude Code&apos;s location are in Settings → Models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript is sent along with the prompt. Placeholders: %1. Each answer is saved next to the recording as “&lt;recording&gt; - &lt;prompt name&gt;.md”.</source>
        <extracomment>%1 = the placeholders a prompt accepts: “{{title}}, {{date}}”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyze the transcript with %1</source>
        <extracomment>%1 = the name of the model that analyses each transcript</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Copy</source>
        <extracomment>The name of a duplicated prompt; %1 = the prompt&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Default Prompts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Parleyminder isn&apos;t allowed to open the recordings folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t list the recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file&apos;s identity couldn&apos;t be written into its extended attributes: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t tag the recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as the app in the call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System default (%1)</source>
        <extracomment>The system&apos;s default input, %1 its name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unavailable microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the microphone (the recording continues)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Up a Model…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings, where models and their keys are set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This drive keeps no extended attributes, so a recording renamed in the file manager while Parleyminder isn&apos;t running leaves its transcript and answers under the old name. Rename recordings while Parleyminder runs, or keep the recordings folder on a drive that keeps extended attributes.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecorderPanelViewModel</name>
    <message>
        <source>Can&apos;t rename while the transcript or an answer to a prompt is being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t discard while the transcript or an answer to a prompt is being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start recording your microphone and the system audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give the recording this title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop without saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move it to the Trash, with its transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move the recording to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the Mini Recorder (recording continues)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide the Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecorderViewModel</name>
    <message>
        <source>Waiting for a call</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls in %1 are recorded automatically.</source>
        <extracomment>%1 = the call apps, as a list with &quot;and&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When a call starts in %1, Parleyminder offers to record it.</source>
        <extracomment>%1 = the call apps, as a list with &quot;or&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No app is watched for calls: record with the button below.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <extracomment>A list of two call apps: &quot;Zoom or Slack&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, %2</source>
        <extracomment>The start of a longer list of call apps: &quot;Zoom, Slack&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, or %2</source>
        <extracomment>The end of a longer list of call apps: &quot;Zoom, Slack, or Teams&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcripts need %1.</source>
        <extracomment>%1 = the missing secret with its article: &quot;an OpenRouter API key&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record this call (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record your microphone and the system audio (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingActions</name>
    <message>
        <source>Its transcription or an answer to a prompt is being written: try again once it&apos;s done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t rename “%1”</source>
        <extracomment>%1 = the recording&apos;s file name without extension</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed “%1” to “%2”</source>
        <extracomment>%1 = the recording&apos;s old file name, %2 = its new one (both without extension)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t Undo Rename</source>
        <extracomment>%1 = the recording&apos;s file name without extension, %2 = why it failed</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be renamed back: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed “%1” back to “%2”</source>
        <extracomment>%1 = the recording&apos;s file name before the undo, %2 = the name it has again</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t Redo Rename</source>
        <extracomment>%1 = the recording&apos;s file name without extension, %2 = why it failed</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t be renamed again: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed “%1” to “%2” again</source>
        <extracomment>%1 = the recording&apos;s old file name, %2 = its new one (both without extension)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t Move “%1” to the Trash</source>
        <extracomment>%1 = the recording&apos;s title
----------
%1 = the edited copy&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved “%1” to the Trash</source>
        <extracomment>%1 = the recording&apos;s file name without extension
----------
%1 = the edited copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its files are where they were: you can delete them in the file manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” couldn&apos;t come back from the Trash: it is at “%2”.</source>
        <extracomment>%1 = a file&apos;s name, %2 = the place of the file in the Trash</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its other files are where they were: you can delete them in the file manager.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t Put “%1” Back</source>
        <extracomment>%1 = the recording&apos;s title
----------
%1 = the edited copy&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its files couldn&apos;t be moved back from the Trash: %1</source>
        <extracomment>%1 = why the files couldn&apos;t be moved</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put “%1” back from the Trash</source>
        <extracomment>%1 = the recording&apos;s file name without extension
----------
%1 = the edited copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It couldn&apos;t be moved back from the Trash: %1</source>
        <extracomment>%1 = why the file couldn&apos;t be moved</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make Edited Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Moved the edited copy “%1” to the Trash (Undo Make Edited Copy)</source>
        <extracomment>%1 = the edited copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put the edited copy “%1” back (Redo Make Edited Copy)</source>
        <extracomment>%1 = the edited copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingAnalysis</name>
    <message>
        <source>“%1” has no transcript to analyze yet.</source>
        <extracomment>%1 = the recording&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s answer was empty.</source>
        <extracomment>%1 = the model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 reached %2 while thinking, and wrote nothing. %3.</source>
        <extracomment>%1 = the model&apos;s name, %2 = the limit it reached (&quot;the longest answer&quot;), %3 = what to do, without its period</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingDetailModel</name>
    <message>
        <source>Couldn&apos;t read the transcript: %1</source>
        <extracomment>%1 = the error&apos;s message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its text isn&apos;t UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingExporter</name>
    <message>
        <source>Part of the microphone track couldn&apos;t be written: %1</source>
        <extracomment>%1 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part of the system audio track couldn&apos;t be written: %1</source>
        <extracomment>%1 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The separate tracks couldn&apos;t be kept: %1</source>
        <extracomment>%1 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingFiles</name>
    <message>
        <source>“%1” is already in the recordings folder.</source>
        <extracomment>%@ = the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name can&apos;t contain “/” or “:”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name can&apos;t start with a period.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name can&apos;t end with “ - Microphone” or “ - System Audio”: separate tracks are named that way.</source>
        <extracomment>The two quoted endings are file-name suffixes, in English whatever the language</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That name is too long.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingRow</name>
    <message>
        <source>Started at %1</source>
        <extracomment>%1 = the start time in the user&apos;s short time format, such as 14:03 or 2:03 PM</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration of %1</source>
        <extracomment>Follows the start time and a dot; %1 = the length as minutes:seconds or hours:minutes:seconds, such as 47:12 or 1:02:30</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingSession</name>
    <message>
        <source>System audio isn&apos;t being recorded: %1</source>
        <extracomment>A warning while recording. %1 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your microphone (%1) isn&apos;t being recorded: %2</source>
        <extracomment>A warning while recording. First %1 = the microphone&apos;s name, second %2 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingTags</name>
    <message>
        <source>Linux can&apos;t copy this audio file with tags.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it stopped.</source>
        <extracomment>Why a conversion or a copy failed when the system says nothing more</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its copy with tags failed: %1</source>
        <extracomment>%1 = the system&apos;s description of the failure, or &quot;it stopped.&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingTranscriptView</name>
    <message>
        <source>Play from here</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReleaseSignature</name>
    <message>
        <source>the update key can&apos;t be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>its signature doesn&apos;t match the update key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RevisionUndo</name>
    <message>
        <source>Name Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find and Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undid the speaker names of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redid the speaker names of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undid Find and Replace in the files of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redid Find and Replace in the files of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files of %1 changed since the speakers were named: they were left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some files of %1 changed since Find and Replace: they were left alone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undone in:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redone in:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RiffChunks</name>
    <message>
        <source>its part named “%1” claims more bytes than the whole file holds</source>
        <extracomment>%1 = the four letters that name a part of a WAV file, such as LIST</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Route</name>
    <message>
        <source>Transcription and prompts</source>
        <extracomment>What a route serves, after &quot;Serves&quot; in Settings → Models</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription</source>
        <extracomment>What a route serves, after &quot;Serves&quot; in Settings → Models</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompts</source>
        <extracomment>What a route serves, after &quot;Serves&quot; in Settings → Models</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter sends each transcript to the model&apos;s provider, paid from your OpenRouter credits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each transcript goes to Google&apos;s Gemini API, billed to your key&apos;s project. On the free tier, Google may use what it gets to improve its products.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each transcript goes to Anthropic&apos;s API, billed to your Anthropic account.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code sends each transcript to Claude, using your plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder sends each transcript to the model&apos;s provider through its own gateway, paid from your Parleyminder credit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter sends each recording to the model&apos;s provider, paid from your OpenRouter credits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Each recording goes to Google&apos;s Gemini API, billed to your key&apos;s project. On the free tier, Google may use what it gets to improve its products.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder sends each recording to the model&apos;s provider through its own gateway, paid from your Parleyminder credit.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecureConnectionFailure</name>
    <message>
        <source>The secure connection to %@ failed (%@): its certificate isn&apos;t valid at this computer&apos;s date and time. Check them in the system&apos;s date and time settings.</source>
        <extracomment>A certificate refused for the date. %@ = the server&apos;s host, then the error codes (“-1202, TLS -9814”)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The secure connection to %@ failed (%@): its certificate was issued by “%@”, which this computer doesn&apos;t trust. A VPN, proxy, antivirus or firewall on this computer or its network may be intercepting it: try another network, or ask whoever manages this computer or network to allow %@.</source>
        <extracomment>An untrusted certificate. %@ = the server&apos;s host, the error codes (“-1202, TLS -9807”), the certificate&apos;s issuer, the host again</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The secure connection to %@ failed (%@). A VPN, proxy, antivirus or firewall on this computer or its network may be blocking it: try another network, or ask whoever manages this computer or network to allow %@.</source>
        <extracomment>A failed secure connection. %@ = the server&apos;s host, the error codes (“-1200”), the host again</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SessionError</name>
    <message>
        <source>Nothing could be recorded.
%1</source>
        <extracomment>%1 = why each source couldn&apos;t be recorded, one per line</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsNavigation</name>
    <message>
        <source>General</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeakerNamingModel</name>
    <message>
        <source>The recording “%1” wasn&apos;t found, so samples can&apos;t be played. You can still name the speakers.</source>
        <extracomment>%1 = the recording&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording couldn&apos;t be opened (%1), so samples can&apos;t be played. You can still name the speakers.</source>
        <extracomment>%1 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording is empty, so samples can&apos;t be played. You can still name the speakers.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording couldn&apos;t be played: %1</source>
        <extracomment>%1 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript changed since this sheet opened. Close it and name the speakers again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript couldn&apos;t be saved: %1</source>
        <extracomment>%1 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeakerNamingSheet</name>
    <message>
        <source>Listen to each speaker, then type their name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Read what each speaker said, then type their name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A name left empty keeps its label; speakers given the same name are merged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples need word timestamps, which this transcript doesn&apos;t have. To listen to each speaker, turn them on in Settings → Transcription and transcribe the recording again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 turns</source>
        <extracomment>%1 = how many turns the speaker took</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about %1</source>
        <extracomment>%1 = a talk time, like “6 min”</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1% of the talk</source>
        <extracomment>%1 = the speaker&apos;s share of the talk time, in percent</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Measured from the timestamps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated from the length of the text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample %1 of %2</source>
        <extracomment>%1 = the sample&apos;s number, %2 = how many the speaker has</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Excerpt %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at %1</source>
        <extracomment>%1 = a time in the recording, like 00:12:34</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same name as %1</source>
        <extracomment>%1 = the other speakers&apos; labels</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeakerSamples</name>
    <message>
        <source>%1 s</source>
        <extracomment>%1 = seconds</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 min</source>
        <extracomment>%1 = minutes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <extracomment>%1 = hours, %2 = the minutes, two digits</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechModel</name>
    <message>
        <source>Up to %1 min</source>
        <extracomment>The longest audio a transcription model takes per request: %1 = minutes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up to %1 h</source>
        <extracomment>The longest audio a transcription model takes per request: %1 = hours (&quot;1&quot; or &quot;1.5&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Since %1, %2 has failed Parleyminder&apos;s check, which sends it a sample recording (%3). Transcriptions with it may fail until it works again.</source>
        <extracomment>A transcription model&apos;s warning, in Settings → Transcription and the model picker: %1 = the day of the first failed check (“1 November 2026”), %2 = the model&apos;s display name, %3 = the error, as OpenRouter gave it</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speakers</source>
        <extracomment>A transcription model&apos;s abilities, in the picker: it tells speakers apart</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word times</source>
        <extracomment>A transcription model&apos;s abilities, in the picker: it times each word</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Segment times</source>
        <extracomment>A transcription model&apos;s abilities, in the picker: it times passages, not words</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vocabulary</source>
        <extracomment>A transcription model&apos;s abilities, in the picker: it takes a vocabulary</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capabilities unknown</source>
        <extracomment>A transcription model&apos;s abilities, in the picker, when none is known</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechModelTable</name>
    <message>
        <source>the top level isn&apos;t an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&quot;models&quot; is missing or isn&apos;t an object</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SpeechOption</name>
    <message>
        <source>speakers</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;: telling speakers apart</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>timestamps and speakers</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;: the detailed answer format</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>word timestamps</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the vocabulary</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;: the user&apos;s key terms</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the language</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M4A audio</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;: an audio format</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLAC audio</source>
        <extracomment>A refused request option, after a model&apos;s name and &quot;refused&quot;: an audio format</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>A list of refused request options: %1 = all but the last, joined with commas, %2 = the last</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StreamLayout</name>
    <message>
        <source>Using a %1 stream at %2 Hz</source>
        <extracomment>First part of an audio failure shown in the recorder&apos;s warnings. %1 is a format code such as &apos;lpcm&apos;, %2 a sample rate such as 48000.0.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SubtitleExport</name>
    <message>
        <source>Couldn&apos;t Export the Subtitles of “%1”</source>
        <extracomment>%1 = the transcript&apos;s or edited copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Subtitles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemAudioSource</name>
    <message>
        <source>Everything the computer plays</source>
        <extracomment>What the system-audio track records</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only the app in the call</source>
        <extracomment>What the system-audio track records</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemAudioTap</name>
    <message>
        <source>Creating the system audio tap</source>
        <extracomment>Shown in the recorder&apos;s warnings as the first part of an audio failure.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Creating the system audio capture device</source>
        <extracomment>Shown in the recorder&apos;s warnings as the first part of an audio failure.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the system audio format</source>
        <extracomment>Shown in the recorder&apos;s warnings as the first part of an audio failure.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TextFiles</name>
    <message>
        <source>Its text isn&apos;t valid UTF-8</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptLoad</name>
    <message>
        <source>“%1” couldn&apos;t be read: %2</source>
        <extracomment>%1 = the transcript&apos;s file name, %2 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” wasn&apos;t found.</source>
        <extracomment>%1 = the transcript&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptionBadge</name>
    <message>
        <source>Transcription starts soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 s</source>
        <extracomment>%1 = the seconds left before the transcription starts</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptionError</name>
    <message>
        <source>%1 rejected the API key. Paste another key in Settings → Models.</source>
        <extracomment>%1 = the provider&apos;s name (&quot;Gemini&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording couldn&apos;t be prepared: %1</source>
        <extracomment>%1 = why, a clause: &quot;it has no audio&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 returned an error (%2): %3</source>
        <extracomment>%1 = the provider&apos;s name, %2 = the HTTP status, %3 = its own message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected answer from %1: %2</source>
        <extracomment>%1 = the provider&apos;s name, %2 = what was wrong with it, a clause: &quot;not an HTTP response&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 couldn&apos;t transcribe the recording: %2</source>
        <extracomment>%1 = the provider&apos;s name, %2 = why, a clause</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 couldn&apos;t take even a short part of the recording (%2). Try again later, or choose another model in Settings → Transcription.</source>
        <extracomment>%1 = the provider&apos;s name, %2 = its own message, with the HTTP status (&quot;504: The operation was aborted&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptionProgress</name>
    <message>
        <source>Preparing the audio…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading the audio…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uploading part %1 of %2…</source>
        <extracomment>A transcription&apos;s progress: %1 = the part&apos;s number, %2 = how many parts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing part %1 of %2…</source>
        <extracomment>A transcription&apos;s progress: %1 = the part&apos;s number, %2 = how many parts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing %1 parts…</source>
        <extracomment>A transcription&apos;s progress: %1 = how many parts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribing: %1 of %2 parts done…</source>
        <extracomment>A transcription&apos;s progress: %1 = the parts done, %2 = how many parts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s limit reached: waiting a minute…</source>
        <extracomment>A transcription&apos;s progress: %1 = the provider&apos;s name (&quot;Gemini&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&apos;s limit reached: waiting a minute (part %2 of %3)…</source>
        <extracomment>A transcription&apos;s progress: %1 = the provider&apos;s name (&quot;Gemini&quot;), %2 = the part&apos;s number, %3 = how many parts</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing the transcript…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TranscriptionService</name>
    <message>
        <source>it has no audio</source>
        <extracomment>In &quot;The recording couldn&apos;t be prepared: %1&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>URLError</name>
    <message>
        <source>cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>bad URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The request timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unsupported URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A server with the specified hostname could not be found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not connect to the server.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The network connection was lost.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>too many HTTP redirects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The requested resource is unavailable.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Internet connection appears to be offline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>redirected to nowhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server returned an invalid response.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The user cancelled authentication.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authentication is required to access this resource.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>zero byte resource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot decode raw data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot decode content data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot parse response</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>International roaming is currently off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data connection cannot be established since a call is currently active.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A data connection is not currently allowed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>request body stream exhausted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file doesn’t exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is a directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You don’t have permission to read the file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>resource exceeds maximum size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An SSL error has occurred and a secure connection to the server cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate for this server has expired.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate for this server is invalid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate for this server was signed by an unknown certifying authority.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The certificate for this server is not yet valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not accept the certificate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server requires a client certificate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>can’t load from network</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Would you like to connect to the server anyway?</source>
        <extracomment>The system&apos;s offer after a refused certificate; removed once the failure is explained.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateError</name>
    <message>
        <source>the server answered %1 for %2</source>
        <extracomment>%1 = the HTTP status, %2 = the address asked for</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update information couldn&apos;t be read: %1.</source>
        <extracomment>%1 = why, a clause in lowercase</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update couldn&apos;t be downloaded: %1.</source>
        <extracomment>%1 = why, a clause in lowercase</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded app isn&apos;t signed by Parleyminder&apos;s developer, so it wasn&apos;t installed: %1.</source>
        <extracomment>%1 = why, a clause in lowercase</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded app is version %1, not %2, so it wasn&apos;t installed.</source>
        <extracomment>%1 = the version found, %2 = the version expected</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder can&apos;t replace itself in “%1”. Move Parleyminder to your installation folder, open it from there, then try again.</source>
        <extracomment>%1 = the folder&apos;s path</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <extracomment>%1 = a command-line tool&apos;s name (tar), %2 = what it printed</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded archive isn&apos;t the one that was published (its SHA-256 differs). Try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded archive doesn&apos;t contain Parleyminder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Parleyminder was built on this computer and isn&apos;t signed with the developer&apos;s certificate, so it can&apos;t install releases. Install the release from its archive once; later updates then install themselves.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There isn&apos;t enough free space on the disk at “%1” to unpack the update: it needs %2. Free some space, then try again.</source>
        <extracomment>%1 = the folder where the disk is mounted, %2 = a byte count (“512 MB”)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded archive would unpack to at least %1, more than the %2 an update of its size may take, so it wasn&apos;t installed.</source>
        <extracomment>%1 and %2 = byte counts (“10.74 GB”, “1.07 GB”)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There isn&apos;t room for enough files on the disk at “%1” to unpack the update: it needs room for %2 files. Remove some files, then try again.</source>
        <extracomment>%1 = the folder where the disk is mounted, %2 = a number of files with the locale&apos;s grouping (“200,000”)</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The downloaded archive holds more than the %1 files an update of its size may hold, so it wasn&apos;t installed.</source>
        <extracomment>%1 = a number of files with the locale&apos;s grouping (“10,000”)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateInstaller</name>
    <message>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateView</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder can relaunch once the recording is stopped and saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relaunching stops the transcription or analysis in progress. You can start it again afterwards.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder is up to date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 is the latest version.</source>
        <extracomment>%1 = this copy&apos;s version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Parleyminder is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 is available. You have %2.</source>
        <extracomment>first %1 = the new version, second %2 = this copy&apos;s version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 needs a newer version of Linux</source>
        <extracomment>%1 = the new version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It requires Linux %1 or later. Parleyminder %2 keeps working on this computer.</source>
        <extracomment>first %1 = the Linux version the update needs, second %2 = this copy&apos;s version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading Parleyminder %1…</source>
        <extracomment>%1 = the new version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>received bytes of the total</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Installing Parleyminder %1…</source>
        <extracomment>%1 = the new version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 is ready to install</source>
        <extracomment>%1 = the new version</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It&apos;s downloaded and checked. Parleyminder relaunches once it&apos;s installed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ZeroRetentionRefusal</name>
    <message>
        <source>OpenRouter refused to transcribe with %1: your OpenRouter privacy settings allow only providers that keep no data (zero data retention), and none of its providers does. Choose a model marked Zero retention in Settings → Transcription, such as %2, or change the setting in Privacy on OpenRouter.</source>
        <extracomment>%1 = the refused model, %2 = a model that keeps no data</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter refused to transcribe with %1: your OpenRouter privacy settings allow only providers that keep no data (zero data retention), and none of its providers does. Choose a model marked Zero retention in Settings → Transcription, or change the setting in Privacy on OpenRouter.</source>
        <extracomment>%1 = the refused model</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter refused the request to %1: your OpenRouter privacy settings allow only providers that keep no data (zero data retention), and none of its providers does. Choose a model marked Zero retention for this prompt in Settings → Prompts, such as %2, or change the setting in Privacy on OpenRouter.</source>
        <extracomment>%1 = the refused model, %2 = a model that keeps no data</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter refused the request to %1: your OpenRouter privacy settings allow only providers that keep no data (zero data retention), and none of its providers does. Choose a model marked Zero retention for this prompt in Settings → Prompts, or change the setting in Privacy on OpenRouter.</source>
        <extracomment>%1 = the refused model</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>parleyminder.desktop</name>
    <message>
        <source>Parleyminder</source>
        <comment>Name</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call Recorder</source>
        <comment>GenericName</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records calls and transcribes them</source>
        <comment>Comment</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::APIKeyRow</name>
    <message>
        <source>API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved in the keyring</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::APIKeySettings</name>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key saved here</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 from the environment</source>
        <extracomment>%1 = an environment variable&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AboutPanel</name>
    <message>
        <source>About Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <extracomment>%1 is the version, %2 the build number.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Built from %1</source>
        <extracomment>%1 is the revision the program was built from.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AccountBalance</name>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of it is free credit, until %2</source>
        <extracomment>%1 = an amount (&quot;€1.00&quot;), %2 = a date</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AccountSettingsSection</name>
    <message>
        <source>Parleyminder account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not signed in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email Me an Invitation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AccountSheet</name>
    <message>
        <source>Parleyminder Account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Referral code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A code is sent to this address to sign in: there&apos;s no password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Stripe&apos;s payment page for this pack in your browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign Out and your invitation are in Settings → Models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send Sign-In Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AccountToolbarButton</name>
    <message>
        <source>Sign in to Parleyminder to transcribe without an API key: a new account gets %1 of credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Parleyminder to transcribe without an API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign In</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add credit to your Parleyminder account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder credit is low: %1</source>
        <extracomment>%1 = the balance: &quot;€0.12 left · 25 min of audio&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder credit: %1</source>
        <extracomment>%1 = the balance (&quot;€4.20 left · 15 h of audio&quot;), or an amount alone in the menus (&quot;€4.20&quot;)</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityDot</name>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityList</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityLogBar</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Log File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reveal the activity log file in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all entries</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All Categories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Levels Shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Levels shown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search the activity log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityLogView</name>
    <message>
        <source>No Activity Yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls, recordings and transcriptions will be listed here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Matching Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No entry matches the search and filters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the activity log?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All entries are deleted, including the log files. This can&apos;t be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityLogViewModel</name>
    <message>
        <source>Copy the 1 entry selected as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the %1 entries selected as text</source>
        <extracomment>%1 = how many entries are selected</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the 1 entry shown as text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the %1 entries shown as text</source>
        <extracomment>%1 = how many entries the list shows</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityRowDelegate</name>
    <message>
        <source>Hide the details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the details</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ActivityWindow</name>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Processes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AnalysisDocumentView</name>
    <message>
        <source>This answer was cut short: %1 reached the longest answer. Raise Longest answer in Settings → Prompts, or choose a lower effort, then Ask Again.</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This answer was cut short: %1 reached the most it writes in one answer. Choose a lower effort, or a model that writes longer answers, in Settings → Prompts, then Ask Again.</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This answer was cut short: %1 reached the end of its context, the transcript taking the rest. Choose a lower effort, or a model that takes more, in Settings → Prompts, then Ask Again.</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written by %1</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Written by a model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in your Markdown or text editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Again With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the answer. Pasted into an email or a document, it keeps its headings and lists; into a plain text field, it&apos;s the Markdown. The menu copies one or the other alone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy as Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy as Formatted Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model: %1</source>
        <extracomment>%1 = the model&apos;s ID</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run “%1” again on the transcript: this version goes to the Trash. The menu asks another model, for that answer alone.</source>
        <extracomment>%1 the prompt&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Read %1</source>
        <extracomment>%1 the answer&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AnalysisStatusList</name>
    <message>
        <source>%1 is writing the %2…</source>
        <extracomment>An answer being written: %1 the model&apos;s name, %2 the prompt&apos;s name in lower case</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop writing this answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <extracomment>%1 the prompt&apos;s name, %2 why the answer failed</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See this in the activity log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See the question again before it is sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask the same model again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AnalysisStatusRow</name>
    <message>
        <source>Not analyzed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is writing the %2…</source>
        <extracomment>An answer being written: %1 the model&apos;s name, %2 the prompt&apos;s name in lower case</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the answer being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ready</source>
        <extracomment>%1 a prompt&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show it in the Parleyminder window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cancelled</source>
        <extracomment>%1 a prompt&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask the model again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %1 on the transcript with %2</source>
        <extracomment>%1 a prompt&apos;s name, %2 a model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AppDelegate</name>
    <message>
        <source>Quit Parleyminder while recording?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording stops and is saved first. The rest of the call won&apos;t be recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AppModel</name>
    <message>
        <source>%1 %2 started, waiting for calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter requests now go through its %1 region (%2)</source>
        <extracomment>Activity log. %1 is the region&apos;s title (Global, Europe, United States), %2 the host name of its API.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings → Models → Region. Only the models served there are offered.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AskMenu</name>
    <message>
        <source>Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run a prompt on the transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run %1 on the transcript with %2; the menu has the other prompts, and other models</source>
        <extracomment>%1 = the prompt&apos;s name; %2 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Prompt…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Prompts…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AskWithMenu</name>
    <message>
        <source>Ask With</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::AutoAnalysisOffer</name>
    <message>
        <source>Not Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t analyze transcripts automatically; Settings → Prompts turns it on later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyze this transcript now, and each new one once it&apos;s ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Have %1 write the %2 after each transcription?</source>
        <extracomment>%1 a model&apos;s name, %2 a prompt&apos;s name in lower case</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ConsentMessageRow</name>
    <message>
        <source>Let the others know</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the message, to paste into the call&apos;s chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the message</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::CopyButton</name>
    <message>
        <source>Copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::CountdownBadge</name>
    <message>
        <source>Transcription starts soon</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::CustomPromptSheet</name>
    <message>
        <source>Default: %1</source>
        <extracomment>%1 the default model&apos;s label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An answer to a custom prompt is being written for this recording: wait for it, or cancel it, before asking again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript is sent along with the prompt. Its answer is saved next to the recording as “%1”; an earlier one goes to the Trash.</source>
        <extracomment>%1 the answer file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::DiagnosticsTableModel</name>
    <message>
        <source>Process</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Call app</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bundle ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::DiagnosticsView</name>
    <message>
        <source>A call starts when an app has been using the microphone for 2 seconds (Slack, WhatsApp and browsers must also be playing audio), and ends 8 seconds after it stops. Processes count for the app that Linux holds responsible for them.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Report</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::DiscardConfirmation</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::DroppedFilesCard</name>
    <message>
        <source>Waiting to be transcribed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forget these files: nothing is added to your recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start transcribing now, without waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription in %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::EditableTitle</name>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording title</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::EditedTranscriptView</name>
    <message>
        <source>Edited copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in your text editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move this edited copy to the Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Read %1</source>
        <extracomment>%1 = the edited copy&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1” wasn&apos;t found.</source>
        <extracomment>%1 = the transcript&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::FindReplaceModel</name>
    <message>
        <source>Not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n in the transcript</source>
        <extracomment>%n = how many times the text is found in it</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n in “%1”</source>
        <extracomment>%n = how many times the text is found, %1 = an edited copy&apos;s or an answer&apos;s name</extracomment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Changed since this sheet opened, so left alone: %1</source>
        <extracomment>%1 = a list of file names</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::FindReplaceSheet</name>
    <message>
        <source>Find and Replace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Whole words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not within a longer word: “Ana” isn&apos;t found in “Banana”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Match case</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its transcription or an answer to a prompt is being written: try again once it&apos;s done.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This recording has no text to search yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the transcript, its edited copies and the answers to prompts. Edit › Undo puts them back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::GeneralSettingsView</name>
    <message>
        <source>Recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also keep the microphone and system audio as separate files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calls</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the Mini Recorder when a call starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record calls automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name recordings after the event in your calendar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The event at the time of the call, the one with the call&apos;s link first: “2026-09-29 14.00 Weekly sync (Google Meet)”. Its title is part of the transcript, sent to the models that transcribe it and answer your prompts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show a message that tells the others, with a Copy button for the call&apos;s chat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the Mini Recorder while recording. Parleyminder doesn&apos;t announce itself in the call: letting the others know, and asking where the law requires it, is up to you.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your own wording; empty, the default is used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Detect calls in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tell Google Meet from Teams in Chrome and Safari</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the Parleyminder window when the app starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Parleyminder in the tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Share anonymous usage statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Which version of Parleyminder and Linux you run, and whether transcriptions, prompts and updates succeed. Never a recording, a transcript, a name or your email.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ImportRow</name>
    <message>
        <source>Importing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing · %1 more after it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Importing %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 percent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Importing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop importing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::InlinePlayer</name>
    <message>
        <source>Couldn&apos;t play “%1”: %2</source>
        <extracomment>%1 = the file&apos;s name, %2 = the error</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t play “%1”.</source>
        <extracomment>%1 = the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::LanguageMenu</name>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::LaunchAtLogin</name>
    <message>
        <source>Launch at login couldn&apos;t be changed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::LevelMeter</name>
    <message>
        <source>Receiving audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Silent</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::LevelRow</name>
    <message>
        <source>%1: %2</source>
        <extracomment>A level meter: %1 the measured thing, %2 the microphone&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::LevelRows</name>
    <message>
        <source>Change the microphone (the recording continues)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System audio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::MainWindowController</name>
    <message>
        <source>Transcription of %1 cancelled: nothing was added to the recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 dropped files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription of %1 starts in 60 s (it can be cancelled until then)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1 as %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t import %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t Import %1</source>
        <extracomment>An alert&apos;s title. %1 = the file&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed a file to follow its recording again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Renamed %1 files to follow their recording again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tagged %1 with its title, date and ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tagged %1 audio files with their recording&apos;s title, date and ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Couldn&apos;t tag %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 names share one file: they are neither tagged nor renamed</source>
        <extracomment>The names are hard links of one file; the details list them, one file a line</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files have more than one name: they are neither tagged nor renamed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::MainWindowView</name>
    <message>
        <source>Recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n recordings</source>
        <translation>
            <numerusform>%n recording</numerusform>
            <numerusform>%n recordings</numerusform>
        </translation>
    </message>
    <message>
        <source>No Recording Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select a recording to play it and read its transcript.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::MarkdownView</name>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::MenuBarContent</name>
    <message>
        <source>Open Parleyminder Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Audio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::MissingTranscriptView</name>
    <message>
        <source>No Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The last transcription failed. You can try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript appears here once it&apos;s ready.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe this recording with %1 to read what was said, speaker by speaker.</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe this recording with %1 to read what was said.</source>
        <extracomment>%1 = the model&apos;s display name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ModelBrowser</name>
    <message>
        <source>Speakers only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only the models known to tell speakers apart; a model whose abilities are unknown is left out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero retention only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show only the models with a provider on OpenRouter that keeps no data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search models or providers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Up a Model…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Route</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Models</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ModelBrowserTableModel</name>
    <message>
        <source>Remove from Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1 from Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add %1 to Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed a recent check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A provider serving it on OpenRouter keeps no data: it can be used when your OpenRouter privacy settings require zero data retention.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero data retention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Price in / out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Price per hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Context</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can do</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero retention</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ModelPickerModel</name>
    <message>
        <source>Recommended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recently Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse All Models…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription Models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Models for Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ModelsSettingsView</name>
    <message>
        <source>Google Gemini</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The key is kept in your keyring. Apps opened from the file manager don&apos;t see %1 from your shell, so save it here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get a key in Google AI Studio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Anthropic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requests are billed to your Anthropic account, apart from any Claude plan. The key is kept in your keyring. Apps opened from the file manager don&apos;t see %1 from your shell, so save it here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a key in the Claude Console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OpenRouter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serves</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste a key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect OpenRouter… opens OpenRouter in your browser, where you sign in and approve a key named “%1”, which you can limit or revoke there. The key is kept in your keyring; Remove forgets it on this computer only.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Europe and United States keep each request, and what OpenRouter&apos;s providers do with it, within that region, and offer only the models served there. They need OpenRouter&apos;s Business or Enterprise plan.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When your OpenRouter privacy settings require zero data retention, only the models marked Zero retention in Browse All Models… can be used.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys on OpenRouter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy on OpenRouter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Spending limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for you to approve Parleyminder in your browser…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste your key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Claude Code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Found automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder runs your own Claude Code with your login. Each request gets the transcript and the prompt only: no tools, none of your Claude Code settings, and nothing saved in your Claude Code history. It counts toward your Claude plan&apos;s usage.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ParleyminderCommands</name>
    <message>
        <source>About Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Audio File…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Recordings Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+O</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Activity Log File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Activity Log…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search Recordings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record Calls Automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Recordings Automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Analyze Transcripts Automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+P</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ctrl+Shift+L</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Parleyminder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::PermissionRow</name>
    <message>
        <source>Ask Now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::PermissionsSettingsView</name>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records your voice.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System audio recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Records the other participants.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calendars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names recordings after your events, when that&apos;s on in General.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tells Google Meet from Teams.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::PlayerBar</name>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The call as mixed, or one of its tracks saved separately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listen to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::PromptsSettingsView</name>
    <message>
        <source>Answer with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Effort</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longest answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After each transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore Default Prompts…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate this prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete this prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Prompt text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Two prompts have the same name: their answers would overwrite each other.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default: %1</source>
        <extracomment>The default entry of a prompt&apos;s model menu; %1 = the default prompt model&apos;s label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace your prompts with the default ones?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The prompts you added, and your changes to the default ones, are replaced.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::PurchaseStatus</name>
    <message>
        <source>Stop Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The payment page stays as it is: a pack paid there later is still added to your credit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for the payment of €%1 in your browser…</source>
        <extracomment>%1 = the pack, in euros</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>€%1 of credit was added.</source>
        <extracomment>%1 = the pack bought, in euros</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordToolbarButton</name>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and save the recording (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record this call (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record your microphone and the system audio (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecorderAccountNotice</name>
    <message>
        <source>Check your email: a code was sent to %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder credit is low: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder credit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Parleyminder with your email address: a new account gets %1 of credit to try it, for 30 days. After that you pay for what you use, with no subscription.</source>
        <extracomment>%1 = the credit a new account gets: &quot;€5&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sign in to Parleyminder with your email address and add credit: you pay for what you use, with no subscription.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the Code…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Credit…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe without an API key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Started…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use My Own Key…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings, where models and their keys are set up</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecorderPanelController</name>
    <message>
        <source>Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecorderPanelView</name>
    <message>
        <source>Send the Mini Recorder behind other windows; a click on it brings it back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send the Mini Recorder behind other windows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I Understand, Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start recording; the notice isn&apos;t shown again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone to record along with the system audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and save the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard this recording? It stops, and what&apos;s been recorded goes to the Trash.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Got It</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notice isn&apos;t shown again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixing your microphone and the system audio into an .m4a file…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the recording in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the recording in your audio player</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear it from the Mini Recorder: the recording is kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard this recording? It goes to the Trash with its transcript, if any, and isn&apos;t transcribed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Raw Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the tracks that were kept, in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear this message from the Mini Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard Recording</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecorderRow</name>
    <message>
        <source>Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecorderView</name>
    <message>
        <source>Choose Apps…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the apps whose calls are watched</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Audio File…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add an audio or video file&apos;s sound to your recordings and transcribe it (Ctrl+O)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop and save the recording (Ctrl+Shift+R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mixing your microphone and the system audio into an .m4a file…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the recording in this window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the recording in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear it from the recorder: the recording is kept</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Raw Tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show the tracks that were kept, in the file manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear this message from the recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The microphone to record along with the system audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record calls automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The Mini Recorder stays in front of other apps, in full screen too</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordingDetailView</name>
    <message>
        <source>Can&apos;t Read the Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask “%1” With</source>
        <extracomment>%1 = the prompt&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t rename it while its transcript or an answer to a prompt is being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordingNotice</name>
    <message>
        <source>Parleyminder doesn&apos;t announce itself in the call. Let the others know you&apos;re recording, and get their consent where the law requires it: that&apos;s up to you, not to Parleyminder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the UK and most of the US, telling them is enough; in California and a dozen other states, each of them must agree.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More about recording and the law</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t record</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordingTranscriptView</name>
    <message>
        <source>Transcript</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordingsColumn</name>
    <message>
        <source>Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Recordings Yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recorded calls are saved in %1.</source>
        <extracomment>%1 = the recordings folder&apos;s path</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No recording’s title or transcript contains “%1”.</source>
        <extracomment>%1 = the words searched for</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t Open the Recordings Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder isn&apos;t allowed to open %1. Check the folder&apos;s permissions in the file manager.</source>
        <extracomment>%1 = the recordings folder&apos;s path</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in File Manager</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RecordingsListModel</name>
    <message>
        <source>Recorder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>History</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RenameRecordingSheet</name>
    <message>
        <source>Rename Recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>separate tracks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>edited copies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>answers to prompts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its file will be named “%1”.</source>
        <extracomment>%1 = the new file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its files will be named “%1”, %2 included.</source>
        <extracomment>%1 = the new file name; %2 = a list of the other files renamed</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::RowTextView</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::SheetFooter</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ShowInActivityButton</name>
    <message>
        <source>Show in Activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>See this in the activity log</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::ShowPicker</name>
    <message>
        <source>Show</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::SpeakerNamingNotice</name>
    <message>
        <source>Warning</source>
        <extracomment>the severity read before the notice&apos;s text</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::SpeakerNamingPlayButton</name>
    <message>
        <source>Play a sample of %1</source>
        <extracomment>%1 = the speaker&apos;s label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop the sample</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::SpeakerNamingRow</name>
    <message>
        <source>Name of %1</source>
        <extracomment>%1 = the speaker&apos;s label</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The event&apos;s attendees, then names used recently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Suggested Names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attendees</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recent Names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names used recently</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sample: none of this speaker&apos;s lines has words within the recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Sample</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::SpeakerNamingView</name>
    <message>
        <source>Name Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript couldn&apos;t be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This transcript has no speaker labels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turn on “Identify speakers” or “I&apos;m the only one speaking into my microphone” in Settings → Transcription, then transcribe the recording again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saving…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::StatusLabel</name>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>VoiceOver: a level (Warning, Error), then the status</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TitleEditor</name>
    <message>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep its current title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscribeAgainMenu</name>
    <message>
        <source>Transcribe Again…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe again with %1; the menu has other models, for this recording alone</source>
        <extracomment>%1 = a transcription model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse All Models…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptEditModel</name>
    <message>
        <source>The recording couldn&apos;t be played: %1</source>
        <extracomment>%1 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript changed since this sheet opened. Close it and make the copy again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy couldn&apos;t be saved: %1</source>
        <extracomment>%1 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the times as hh:mm:ss.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The end comes before the start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 only</source>
        <extracomment>%1 = the kept speakers, like &quot;Speaker 2&quot; or &quot;Ana and Ben&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without %1</source>
        <extracomment>%1 = the speakers left out, like &quot;Speaker 4&quot;</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without timestamps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Without names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clean</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paragraphs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edited</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptEditSheet</name>
    <message>
        <source>Make an Edited Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript stays as it is. The copy keeps the words as they were said: nothing goes through a model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript couldn&apos;t be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clock Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offsets count from the start of the recording, as the transcript does; clock times give the time of day.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From %1, when the recording started.</source>
        <extracomment>%1 = the time the recording started, as its name gives it, like 2:03 PM</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speaker names</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Blank line between turns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Join a speaker&apos;s consecutive lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove filler words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hesitations such as “um”, “uh”, “euh” or “äh” go; every other word stays as it was said.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove doubled words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A word said twice in a row, such as “the the”, once. “had had” or “no no” are sometimes meant: read the copy over.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the others&apos; lines, shortened to ten words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name of the copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This transcript has no timestamps, so a part of the call can&apos;t be taken.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The copy would have no lines: keep a speaker, or a longer part of the call.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved as “%1” next to the recording.</source>
        <extracomment>%1 = the copy&apos;s file name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lines kept: %1 of %2</source>
        <extracomment>First %1 = the lines the copy will have, second %2 = the transcript&apos;s</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptEditSpeakerRow</name>
    <message>
        <source>Keep the lines of %1</source>
        <extracomment>%1 = the speaker&apos;s label</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptMenu</name>
    <message>
        <source>Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Again…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name Speakers…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make an Edited Copy…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find and Replace…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Subtitles…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open %1</source>
        <extracomment>%1 = the shown document&apos;s name: &quot;Transcript&quot;, an edited copy&apos;s or an answer&apos;s</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy %1</source>
        <extracomment>%1 = the shown document&apos;s name: &quot;Transcript&quot;, an edited copy&apos;s or an answer&apos;s</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe With</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse All Models…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Prompt…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Prompts…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptPane</name>
    <message>
        <source>Empty Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transcript file has no text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptionControls</name>
    <message>
        <source>Name Speakers…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the whole transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make an edited copy of the transcript</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make an Edited Copy…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find and Replace…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Subtitles…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new transcript, by %1, replaces the current one, along with the speaker names you gave.</source>
        <extracomment>%1 = a transcription model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The new transcript replaces the current one, along with the speaker names you gave.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listen to each speaker and give them their name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This transcript doesn&apos;t tell speakers apart.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription starts in %1 s</source>
        <extracomment>%1 = the seconds left</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription failed: %1</source>
        <extracomment>%1 = why the transcription failed, a whole sentence</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe With %1</source>
        <extracomment>%1 = a transcription model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe this recording again?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe “%1” With</source>
        <extracomment>%1 = the recording&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptionModelPicker</name>
    <message>
        <source>Transcribe with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model that transcribes this recording, for it alone; the default is the one chosen in Settings → Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptionOptionsSection</name>
    <message>
        <source>Transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Languages</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Identify speakers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I&apos;m the only one speaking into my microphone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name your lines take in transcripts; left empty, your computer account&apos;s full name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names, products, jargon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vocabulary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> min</source>
        <extracomment>The unit after the stepper&apos;s minutes</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Longest part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptionSettingsView</name>
    <message>
        <source>Transcribe with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic transcription</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe recordings automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed a recent check</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Turned off after a refusal</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TranscriptionStatusView</name>
    <message>
        <source>Not transcribed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel the transcription in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcription in %1</source>
        <extracomment>Before an automatic transcription: %1 the time left, such as 0:07</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Don&apos;t Transcribe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the recording without transcribing it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start transcribing now, without waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcript saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the transcript in your text editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name Speakers…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Listen to each speaker and give them their name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe With %1</source>
        <extracomment>%1 a model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe this recording with a model that keeps no data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try the transcription again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transcribe this recording with %1</source>
        <extracomment>%1 a transcription model&apos;s name</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::TrashRecordingButton</name>
    <message>
        <source>Move to Trash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can&apos;t move it to the Trash while its transcript or an answer to a prompt is being written</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::UndoMenuActions</name>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::UpdateView</name>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What&apos;s New</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Install and Relaunch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::Updater</name>
    <message>
        <source>Couldn&apos;t check for updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder couldn&apos;t relaunch</source>
        <extracomment>first %1 = the version installed, second %2 = the system&apos;s error message</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 is installed. Quit Parleyminder and open it again to use it. (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parleyminder %1 couldn&apos;t be installed</source>
        <extracomment>%1 = the new version</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>pm::WarningList</name>
    <message>
        <source>Open Settings → %1</source>
        <extracomment>A warning&apos;s fix: %1 the Settings tab&apos;s title</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Parleyminder&apos;s settings on that tab</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
