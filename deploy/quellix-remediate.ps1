# Microsoft Intune Remediations: the remediation script, for Windows
# PowerShell 5.1, run as SYSTEM when quellix-detect.ps1 found a trace.
# It removes every trace with QuellixCmd.exe /remove and appends the run's
# line to a log on the machine:
#   exit 0  QuellixCmd ended with status 2: every trace found was removed;
#           6: removed, the rest when Windows restarts, which it says; or 0:
#           the machine was clean by then
#   exit 1  anything else (3: a trace is still there, 5: it could not run,
#           or the program is missing)
# Intune runs the detection again afterwards and reports what it sees then.
# The program and the log are in %ProgramData%\Quellix, which SYSTEM and the
# Administrators alone may change (the detection script sets it so, and so
# does this one).

$Folder = Join-Path $env:ProgramData 'Quellix'
$Program = Join-Path $Folder 'QuellixCmd.exe'
$Log = Join-Path $Folder 'QuellixCmd.log'

& icacls.exe $Folder /inheritance:r /grant:r '*S-1-5-18:(OI)(CI)F' '*S-1-5-32-544:(OI)(CI)F' '*S-1-5-32-545:(OI)(CI)RX' | Out-Null

if (-not (Test-Path -LiteralPath $Program -PathType Leaf)) {
    Write-Output "QuellixCmd.exe is not at $Program"
    exit 1
}
$text = & $Program /remove /json /log $Log
$status = $LASTEXITCODE
try {
    $run = ($text -join "`n") | ConvertFrom-Json
    $summary = "signature $($run.signatureBefore) -> $($run.signatureAfter)"
} catch {
    $summary = 'no JSON document'
}
if ($status -eq 6) { $summary += '; a restart is needed to finish the removal' }
if ($run -and $run.logged -eq $false) { $summary += "; not logged: $($run.logError)" }
Write-Output "QuellixCmd /remove ended with status ${status}: $summary"
if ($status -eq 0 -or $status -eq 2 -or $status -eq 6) { exit 0 }
exit 1
