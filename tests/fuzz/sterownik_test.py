"""The fuzz driver given a crashing input: the input is written to the results folder byte for byte and, in a
build with the sanitizers, their report with its stack comes out. Run by CTest as Fuzz.sterownik:
sterownik_test.py PROGRAM SANITIZERS(0|1)."""
import os
import subprocess
import sys
import tempfile

program, sanityzatory = sys.argv[1], sys.argv[2] == "1"

# input, only with the sanitizers, what the report must say
PRZYPADKI = [
    ("zly_adres", False, "AddressSanitizer: SEGV"),
    ("poza_tablica", True, "AddressSanitizer: heap-buffer-overflow"),
    ("przepelnienie_int", True, "runtime error: signed integer overflow"),
]

bledy = []
for wejscie, tylko_san, raport in PRZYPADKI:
    if tylko_san and not sanityzatory:
        continue
    przed = len(bledy)
    with tempfile.TemporaryDirectory() as tmp:
        plik = os.path.join(tmp, wejscie)
        with open(plik, "wb") as f:
            f.write(wejscie.encode())
        wyniki = os.path.join(tmp, "wyniki")
        env = {k: v for k, v in os.environ.items() if k not in ("ASAN_OPTIONS", "UBSAN_OPTIONS")}
        p = subprocess.run([program, "--wyniki", wyniki, plik], capture_output=True, env=env, timeout=120)
        err = p.stderr.decode(errors="replace")
        zapisane = [os.path.join(wyniki, n) for n in os.listdir(wyniki)] if os.path.isdir(wyniki) else []
        if p.returncode == 0:
            bledy.append(f"{wejscie}: the program ended with 0")
        if len(zapisane) != 1 or open(zapisane[0], "rb").read() != wejscie.encode():
            bledy.append(f"{wejscie}: the input is not in {wyniki} as it was given ({zapisane})")
        if sanityzatory:
            if raport not in err:
                bledy.append(f"{wejscie}: no '{raport}' in the report")
            if "#0 " not in err or "awaria.cpp" not in err:
                bledy.append(f"{wejscie}: the report has no stack reaching the target")
        if len(bledy) > przed:
            print(err, file=sys.stderr)

for b in bledy:
    print("FAIL", b)
sys.exit(1 if bledy else 0)
