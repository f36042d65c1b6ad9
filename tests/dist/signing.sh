#!/usr/bin/env bash
# The release signed with a throwaway CA and code-signing certificate made
# here, and a time-stamping authority of our own on 127.0.0.1 (openssl ts
# behind a small HTTP server): the signed exes verify against the CA, their
# digest is the one a verifier computes section by section, their checksum
# is valid, they still run, removing the signature gives the reproducible
# build back, and attaching the detached signatures gives the signed files
# again. The password reaches no command line and no output.
source "$(dirname "$0")/../e2e/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
signing=$here/../../release/signing
py=/usr/bin/python3
ca=$E2E_WORK/ca
mkdir -p "$ca"

# The CA, a publisher certificate in a password-protected PFX, and a TSA.
password='Tr0ub4dor&3-not-on-any-command-line'
cat >"$ca/ext.cnf" <<'EOF'
[publisher]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=codeSigning
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
[tsa]
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=critical,timeStamping
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
EOF
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Quellix Throwaway Test CA' \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$ca/ca.key" -out "$ca/ca.crt" 2>/dev/null
for who in publisher tsa; do
  openssl req -newkey rsa:2048 -nodes -subj "/CN=Quellix Test ${who^}" \
    -keyout "$ca/$who.key" -out "$ca/$who.csr" 2>/dev/null
  openssl x509 -req -in "$ca/$who.csr" -CA "$ca/ca.crt" -CAkey "$ca/ca.key" -CAcreateserial -days 2 \
    -extfile "$ca/ext.cnf" -extensions "$who" -out "$ca/$who.crt" 2>/dev/null
done
printf '%s\n' "$password" >"$ca/pass.txt"
openssl pkcs12 -export -inkey "$ca/publisher.key" -in "$ca/publisher.crt" -certfile "$ca/ca.crt" \
  -out "$ca/publisher.pfx" -passout "file:$ca/pass.txt"

cat >"$ca/tsa.cnf" <<EOF
[tsa]
default_tsa = here
[here]
serial = $ca/tsa.serial
signer_cert = $ca/tsa.crt
certs = $ca/ca.crt
signer_key = $ca/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.99999.1
digests = sha1, sha256
accuracy = secs:1
ess_cert_id_chain = no
EOF
echo 01 >"$ca/tsa.serial"
cat >"$ca/tsa.py" <<'EOF'
import http.server, subprocess, sys
cnf, portfile = sys.argv[1:3]
class TSA(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        reply = subprocess.run(["openssl", "ts", "-reply", "-config", cnf, "-queryfile", "/dev/stdin",
                                "-out", "/dev/stdout"], input=query, capture_output=True).stdout
        self.send_response(200 if reply else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), TSA)
open(portfile, "w").write(str(server.server_port))
server.serve_forever()
EOF
$py "$ca/tsa.py" "$ca/tsa.cnf" "$ca/port" </dev/null >/dev/null 2>&1 &
tsa_pid=$!
trap 'kill $tsa_pid 2>/dev/null || true' EXIT
wait_until 10 test -s "$ca/port" || fail "the time-stamping server did not start"
tsa_url=http://127.0.0.1:$(cat "$ca/port")/

# Every osslsigncode run's arguments, to look for the password in.
shim=$E2E_WORK/shim
mkdir -p "$shim"
real=$(command -v osslsigncode)
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' "$shim/args" "$real" >"$shim/osslsigncode"
chmod +x "$shim/osslsigncode"

# SHA-256 alone, the password from a file, timestamped.
PATH=$shim:$PATH "$signing" sign "$E2E_DIST" "$E2E_WORK/signed" "$ca/publisher.pfx" \
  --pass-file "$ca/pass.txt" --timestamp "$tsa_url" >"$E2E_WORK/sign.log" 2>&1 ||
  fail "signing failed: $(cat "$E2E_WORK/sign.log")"
# SHA-1 first and SHA-256 nested in it; the password typed at the prompt,
# on a terminal of its own, once the prompt shows (typed ahead, the
# terminal would echo it before the prompt turns echo off).
cat >"$ca/type-password.py" <<'EOF'
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execvp(sys.argv[1], sys.argv[1:])
out, sent = b"", False
while True:
    try:
        chunk = os.read(fd, 4096)
    except OSError:
        break
    if not chunk:
        break
    out += chunk
    if not sent and b"Password of" in out:
        os.write(fd, os.environ.pop("TYPED").encode() + b"\n")
        sent = True
sys.stdout.buffer.write(out)
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]) if sent else 3)
EOF
TYPED=$password PATH=$shim:$PATH $py "$ca/type-password.py" "$signing" sign "$E2E_DIST" "$E2E_WORK/dual" \
  "$ca/publisher.pfx" --sha1-too </dev/null >"$E2E_WORK/dual.log" 2>&1 ||
  fail "signing with --sha1-too and a typed password failed: $(cat "$E2E_WORK/dual.log")"
kill $tsa_pid; wait $tsa_pid 2>/dev/null || true; trap - EXIT
grep -qF -- "$password" "$shim/args" && fail "the password was on an osslsigncode command line"
grep -qF -- "$password" "$E2E_WORK/sign.log" "$E2E_WORK/dual.log" && fail "the password is in the output"
grep -q -- '-readpass' "$shim/args" || fail "osslsigncode was not given the password: $(cat "$shim/args")"

for exe in Quellix.exe QuellixCmd.exe; do
  for set in signed dual; do
    f=$E2E_WORK/$set/$exe
    [ -f "$f" ] && [ -s "$f.p7s" ] || fail "$set: no $exe or $exe.p7s"
    osslsigncode verify -CAfile "$ca/ca.crt" -TSA-CAfile "$ca/ca.crt" -in "$f" >"$E2E_WORK/verify.txt" 2>&1 ||
      fail "$set/$exe does not verify: $(tail -20 "$E2E_WORK/verify.txt")"
    # The digests the signatures carry, in order, against the section-by-section ones.
    mapfile -t carried < <(sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' "$E2E_WORK/verify.txt")
    if [ $set = dual ]; then algorithms=(sha1 sha256); else algorithms=(sha256); fi
    [ ${#carried[@]} = ${#algorithms[@]} ] || fail "$set/$exe carries ${#carried[@]} signatures, not ${#algorithms[@]}"
    for i in "${!algorithms[@]}"; do
      computed=$($py -c "import sys; sys.path.insert(0, '$here'); import pe
print(pe.authenticode_digest(pe.load(sys.argv[1]), sys.argv[2]).upper())" "$f" "${algorithms[$i]}")
      [ "$computed" = "${carried[$i]}" ] ||
        fail "$set/$exe: the ${algorithms[$i]} digest signed is ${carried[$i]}, a section-by-section verifier computes $computed"
    done
    if [ $set = signed ]; then
      grep -q 'Timestamp Server Signature verification: ok' "$E2E_WORK/verify.txt" ||
        fail "$set/$exe: no verified timestamp: $(grep -i timestamp "$E2E_WORK/verify.txt")"
    fi
    $py -c "import sys; sys.path.insert(0, '$here'); import pe; sys.exit(not pe.checksum_ok(pe.load(sys.argv[1])))" "$f" ||
      fail "$set/$exe: the PE checksum is not the file's"
    osslsigncode remove-signature -in "$f" -out "$E2E_WORK/stripped-$set-$exe" >/dev/null 2>&1
    cmp -s "$E2E_WORK/stripped-$set-$exe" "$E2E_DIST/$exe" ||
      fail "$set/$exe without its signature is not the unsigned build"
  done
done

# attach on a fresh unsigned build: the detached signatures give the signed
# files; it says no when a .p7s is a signature of another file (even when the
# folder's exe was made by attaching it: osslsigncode writes the file all the
# same, so the bytes agree), when a folder's exe is not the build plus its
# .p7s, and when the chain does not lead to the --ca given; it checks no
# chain without --ca.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Quellix Foreign CA' \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$ca/foreign.key" -out "$ca/foreign.crt" 2>/dev/null
mkdir "$E2E_WORK/swapped" "$E2E_WORK/mismatch" "$E2E_WORK/other"
cp "$E2E_WORK/signed/Quellix.exe.p7s" "$E2E_WORK/other/"
cp "$E2E_WORK/dual/Quellix.exe" "$E2E_WORK/other/"
cp "$E2E_WORK/signed/Quellix.exe" "$E2E_WORK/swapped/"
cp "$E2E_WORK/signed/QuellixCmd.exe.p7s" "$E2E_WORK/swapped/Quellix.exe.p7s"
cp "$E2E_WORK/signed/Quellix.exe.p7s" "$E2E_WORK/mismatch/QuellixCmd.exe.p7s"
osslsigncode attach-signature -sigin "$E2E_WORK/mismatch/QuellixCmd.exe.p7s" -in "$E2E_DIST/QuellixCmd.exe" \
  -out "$E2E_WORK/mismatch/QuellixCmd.exe" >/dev/null 2>&1 || true
[ -f "$E2E_WORK/mismatch/QuellixCmd.exe" ] || fail "attach: osslsigncode wrote no file with the other exe's signature"
# what | folder | --ca | status | what every line says (one line a .p7s)
while IFS='|' read -r what folder with want says; do
  args=("$E2E_DIST" "$E2E_WORK/$folder")
  [ -z "$with" ] || args+=(--ca "$ca/$with")
  rc=0; "$signing" attach "${args[@]}" >"$E2E_WORK/attach.txt" 2>"$E2E_WORK/attach.err" || rc=$?
  lines=$(wc -l <"$E2E_WORK/attach.txt")
  if [ "$want" = 0 ]; then [ $rc = 0 ] || fail "attach, $what: status $rc: $(cat "$E2E_WORK/attach.txt" "$E2E_WORK/attach.err")"
  else [ $rc != 0 ] || fail "attach, $what: status 0: $(cat "$E2E_WORK/attach.txt")"
  fi
  [ "$lines" = "$(ls "$E2E_WORK/$folder"/*.p7s | wc -l)" ] && [ "$(grep -cF -- "$says" "$E2E_WORK/attach.txt")" = "$lines" ] ||
    fail "attach, $what: not every line says \"$says\": $(cat "$E2E_WORK/attach.txt")"
done <<'EOF'
the release, its CA|signed|ca.crt|0|byte for byte; the signature matches it; chain verified against
the release, no CA|signed||0|the signature matches it; chain not checked (no --ca given)
the release, a foreign CA|signed|foreign.crt|1|chain does not verify against
the console program's signature on Quellix.exe|swapped||1|Quellix.exe: MISMATCH
a signature, beside another signed file|other||1|Quellix.exe: DIFFERENT
a signed file made with the window program's signature|mismatch||1|QuellixCmd.exe: MISMATCH
the same, its CA|mismatch|ca.crt|1|QuellixCmd.exe: MISMATCH
EOF

# The signed zip: the signed exes, the rest as released, SHA256SUMS over all.
zip=$(cd "$E2E_DIST" && ls Quellix-*.zip)
(cd "$E2E_WORK/signed" && sha256sum --quiet -c SHA256SUMS) >"$E2E_WORK/sums.txt" 2>&1 ||
  fail "SHA256SUMS of the signed release: $(cat "$E2E_WORK/sums.txt")"
for f in "$zip" Quellix.exe QuellixCmd.exe Quellix.chm Quellix.exe.p7s QuellixCmd.exe.p7s; do
  grep -q "  $f"$'\r'"\$" "$E2E_WORK/signed/SHA256SUMS" || fail "SHA256SUMS of the signed release lacks $f"
done
for f in Quellix.exe QuellixCmd.exe; do
  unzip -p "$E2E_WORK/signed/$zip" "$f" | cmp -s - "$E2E_WORK/signed/$f" || fail "the signed zip's $f is not the signed one"
  grep -q "^unsigned $(sha256sum <"$E2E_DIST/$f" | cut -d' ' -f1)  $f"$'\r'"\$" "$E2E_WORK/signed/BUILDINFO.txt" ||
    fail "the signed release's BUILDINFO.txt does not name the unsigned $f"
done
for f in Quellix.chm readme.txt THIRD-PARTY-NOTICES.txt; do
  cmp -s <(unzip -p "$E2E_WORK/signed/$zip" "$f") <(unzip -p "$E2E_DIST/$zip" "$f") || fail "the signed zip's $f differs"
done

# Both still run: the window opens and closes with status 0, the console
# program scans a clean machine with status 0.
new_prefix "$E2E_WORK/prefix" null
E2E_DIST=$E2E_WORK/signed install_program
start_program "$E2E_WORK/window.rc"
automate wait-window Tfrm_Main 60 || fail "the signed Quellix.exe showed no window"
automate close Tfrm_Main
[ "$(wait_rc "$E2E_WORK/window.rc" 30)" = 0 ] || fail "the signed Quellix.exe did not end with status 0"
cp "$E2E_WORK/dual/QuellixCmd.exe" "$PROGRAM_DIR/"
rc=0; wine 'C:\Quellix\QuellixCmd.exe' /quiet </dev/null >/dev/null 2>&1 || rc=$?
[ $rc = 0 ] || fail "the signed QuellixCmd.exe ended with status $rc on a clean machine"
echo "ok: signed (SHA-256 timestamped; SHA-1 with SHA-256 nested), verified, section digests match, checksums valid, strip and attach give the same bytes, both run"
