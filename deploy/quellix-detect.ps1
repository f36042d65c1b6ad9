# Microsoft Intune Remediations: the detection script, for Windows PowerShell
# 5.1 (Devices > Scripts and remediations; run as SYSTEM, 32-bit or 64-bit).
# It scans with QuellixCmd.exe and changes nothing:
#   exit 0  clean: no trace of the worm csrcs.exe
#   exit 1  a trace was found, or the scan could not be made; Intune then
#           runs quellix-remediate.ps1
# The one line it prints is what Intune shows as the detection's output.
# QuellixCmd.exe is expected where $Program says (deploy it there, for
# example as a Win32 app, or point $Program at a share the computer can read).

$Folder = Join-Path $env:ProgramData 'Quellix'
$Program = Join-Path $Folder 'QuellixCmd.exe'

# The program's folder: SYSTEM and the Administrators may change it, Users
# only read it, so that no other account can replace the program or plant a
# file or a link where the remediation writes its log.
& icacls.exe $Folder /inheritance:r /grant:r '*S-1-5-18:(OI)(CI)F' '*S-1-5-32-544:(OI)(CI)F' '*S-1-5-32-545:(OI)(CI)RX' | Out-Null

if (-not (Test-Path -LiteralPath $Program -PathType Leaf)) {
    Write-Output "QuellixCmd.exe is not at $Program"
    exit 1
}
$text = & $Program /json
$status = $LASTEXITCODE
try {
    $run = ($text -join "`n") | ConvertFrom-Json
} catch {
    Write-Output "QuellixCmd gave no JSON document (status $status)"
    exit 1
}
$found = @($run.traces | Where-Object { $_.before -eq 'found' })
if ($found.Count -gt 0) {
    $names = $found | ForEach-Object {
        if ($_.kind -eq 'value') { "$($_.key)\$($_.value)" } elseif ($_.path) { $_.path } else { $_.name }
    }
    Write-Output ("found (signature $($run.signatureBefore)): " + ($names -join '; '))
    exit 1
}
if ($run.status -ne 0) {
    Write-Output "QuellixCmd could not scan (status $($run.status)): $($run.error)"
    exit 1
}
Write-Output 'clean'
exit 0
