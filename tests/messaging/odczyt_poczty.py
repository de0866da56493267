"""Reads one received message with Python's email package: prints subject, To, Cc, the plain body and the
attachments' names as JSON, and writes each attachment's bytes to <folder>/<n> (n from 1)."""
import email
import json
import os
import sys
from email import policy

m = email.message_from_bytes(open(sys.argv[1], "rb").read(), policy=policy.default)
wynik = {
    "subject": str(m["subject"]),
    "to": str(m["to"]),
    "cc": str(m["cc"]) if m["cc"] is not None else "",
    "body": m.get_body(("plain",)).get_content(),
    "zalaczniki": [],
}
for n, czesc in enumerate(m.iter_attachments(), 1):
    plik = os.path.join(sys.argv[2], str(n))
    with open(plik, "wb") as f:
        f.write(czesc.get_payload(decode=True))
    wynik["zalaczniki"].append({"nazwa": czesc.get_filename(), "plik": plik})
print(json.dumps(wynik, ensure_ascii=False))
