#compdef cuesift cuesift.exe
# zsh completion for cuesift: its options, the values of --color, and file names for the files.
# Installed as share/zsh/site-functions/_cuesift.

# -A '-*': no option is offered once the pattern is written, since every word after it is a file.
_arguments -s -S -A '-*' \
  '(- *)'{-h,--help}'[show the options and exit]' \
  '(- *)'{-v,--version}'[print the version and exit]' \
  '(-e --regexp)'{-e,--regexp}'[read the pattern as a regular expression]' \
  '(-i --ignore-case)'{-i,--ignore-case}'[ignore case distinctions]' \
  '--invert-match[select the subtitles that do not match]' \
  '(-w --word-regexp)'{-w,--word-regexp}'[select only matches that are whole words]' \
  '--unicode[match characters, not bytes]' \
  '(-c --count -l --files-with-matches --list-tracks)'{-c,--count}'[print the number of matches of each file]' \
  '(-r --recursive)'{-r,--recursive}'[walk each directory operand]' \
  '(--all-formats)--include=[names of the files to search in walked directories]:globs (* wildcard, | between):' \
  '*--exclude=[names of the files and directories a walk passes over]:globs (* wildcard, | between):' \
  '(--include)--all-formats[walks take every kind of file cuesift reads]' \
  '--sub-encoding=[the encoding of subtitle files when the detected one is wrong]:encoding:' \
  '(-q --quiet)'{-q,--quiet}'[print nothing; stop at the first match]' \
  '(-m --max-count)'{-m,--max-count}'[stop searching a file after this many matches]:number:' \
  '--ocr[also search image subtitles, read with Tesseract]' \
  '--no-index[read every block, not only those the index points to]' \
  '--json[print JSON Lines]' \
  '*--track=[search only the track with this number]:track number:' \
  '*--language=[search only tracks in this language]:language (en, eng, pt-BR):' \
  '(-A --after-context)'{-A+,--after-context=}'[subtitles to print after each match]:number:' \
  '(-B --before-context)'{-B+,--before-context=}'[subtitles to print before each match]:number:' \
  '(-C --context)'{-C+,--context=}'[subtitles to print around each match]:number:' \
  '(-l --files-with-matches -c --count --json --list-tracks)'{-l,--files-with-matches}'[print only the path of each file with a match]' \
  '(1 -c --count -l --files-with-matches)--list-tracks[print the tracks of each file instead of searching]' \
  '--full-path[name files by their path, not their final component]' \
  '--color=[when to colour the output]:when:(auto always never)' \
  '1:pattern:' \
  '*:file:_files'
