# PowerShell completion for cuesift: its options, the values of --color, and file names for the
# files. Load it in each session, for example from $PROFILE:  . C:\path\to\cuesift.ps1

Register-ArgumentCompleter -Native -CommandName cuesift, cuesift.exe -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)

    # Names and what they do; a hash table would not do, its keys ignore letter case (-c, -C).
    $options = @(
        '-h --help: Show the options and exit'
        '-v --version: Print the version and exit'
        '-e --regexp: Read the pattern as a regular expression'
        '-i --ignore-case: Ignore case distinctions'
        '--invert-match: Select the subtitles that do not match'
        '-w --word-regexp: Select only matches that are whole words'
        '--unicode: Match characters, not bytes'
        '-c --count: Print the number of matches of each file'
        '-r --recursive: Walk each directory operand'
        '--include: Names of the files to search in walked directories'
        '--exclude: Names of the files and directories a walk passes over'
        '--all-formats: Walks take every kind of file cuesift reads'
        '--sub-encoding: The encoding of subtitle files when the detected one is wrong'
        '-q --quiet: Print nothing; stop at the first match'
        '-m --max-count: Stop searching a file after this many matches'
        '--ocr: Also search image subtitles, read with Tesseract'
        '--no-index: Read every block, not only those the index points to'
        '--json: Print JSON Lines'
        '--track: Search only the track with this number'
        '--language: Search only tracks in this language'
        '-A --after-context: Subtitles to print after each match'
        '-B --before-context: Subtitles to print before each match'
        '-C --context: Subtitles to print around each match'
        '-l --files-with-matches: Print only the path of each file with a match'
        '--list-tracks: Print the tracks of each file instead of searching'
        '--full-path: Name files by their path, not their final component'
        '--color: When to colour the output'
    )
    # Compared with letter case (-ccontains): -c counts, -C takes a number.
    $takingValue = @('--include', '--exclude', '--sub-encoding', '-m', '--max-count', '--track', '--language',
                     '-A', '--after-context', '-B',
                     '--before-context', '-C', '--context', '--color')
    $colorValues = @('auto', 'always', 'never')

    # The words before the one being completed, the command's name left out.
    $before = @($commandAst.CommandElements |
        Where-Object { $_.Extent.EndOffset -lt $cursorPosition } |
        Select-Object -Skip 1 | ForEach-Object { $_.ToString() })
    $valueOf = $null
    foreach ($word in $before) {
        if ($valueOf) { $valueOf = $null; continue }
        # After --, or once the pattern is written, every word is a file: returning nothing lets
        # PowerShell complete file names.
        if ($word -eq '--' -or -not $word.StartsWith('-')) { return }
        if ($takingValue -ccontains $word) { $valueOf = $word }
    }

    $prefix = ''
    if (-not $valueOf -and $wordToComplete -like '--color=*') {
        $valueOf = '--color'
        $prefix = '--color='
        $wordToComplete = $wordToComplete.Substring($prefix.Length)
    }
    if ($valueOf) {
        if ($valueOf -eq '--color') {
            $colorValues | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
                [System.Management.Automation.CompletionResult]::new(
                    "$prefix$_", $_, 'ParameterValue', $_)
            }
        }
        return
    }
    if ($wordToComplete.StartsWith('-')) {
        foreach ($option in $options) {
            $names, $description = $option -split ': ', 2
            foreach ($name in $names -split ' ') {
                if ($name -clike "$wordToComplete*") {
                    [System.Management.Automation.CompletionResult]::new(
                        $name, $name, 'ParameterName', $description)
                }
            }
        }
    }
}
