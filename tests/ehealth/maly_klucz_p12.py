"""Writes a PKCS#12 file whose RSA key (400 bits) is too small for an RS256 signature, with a certificate signed by
a separate issuer key. OpenSSL's tools refuse to make such a key, so it is assembled from its primes here.

Usage: maly_klucz_p12.py <output.p12> <password>
"""
import datetime
import secrets
import sys

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import rsa
from cryptography.hazmat.primitives.serialization import pkcs12
from cryptography.x509.oid import NameOID


def pierwsza(bity):
    def jest(n):
        for p in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
            if n % p == 0:
                return n == p
        d, s = n - 1, 0
        while d % 2 == 0:
            d, s = d // 2, s + 1
        for a in (2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37):
            x = pow(a, d, n)
            if x in (1, n - 1):
                continue
            for _ in range(s - 1):
                x = pow(x, 2, n)
                if x == n - 1:
                    break
            else:
                return False
        return True
    while True:
        c = secrets.randbits(bity) | (1 << (bity - 1)) | 1
        if jest(c) and (c - 1) % 65537:
            return c


p, q, e = pierwsza(200), pierwsza(200), 65537
d = pow(e, -1, (p - 1) * (q - 1))
klucz = rsa.RSAPrivateNumbers(p, q, d, d % (p - 1), d % (q - 1), pow(q, -1, p),
                              rsa.RSAPublicNumbers(e, p * q)).private_key()
wystawca = rsa.generate_private_key(public_exponent=65537, key_size=2048)
teraz = datetime.datetime.utcnow()
cert = (x509.CertificateBuilder()
        .subject_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "maly klucz")]))
        .issuer_name(x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "wystawca")]))
        .public_key(klucz.public_key()).serial_number(x509.random_serial_number())
        .not_valid_before(teraz - datetime.timedelta(hours=1)).not_valid_after(teraz + datetime.timedelta(days=2))
        .sign(wystawca, hashes.SHA256()))
with open(sys.argv[1], "wb") as f:
    f.write(pkcs12.serialize_key_and_certificates(b"maly", klucz, cert, None,
                                                  serialization.BestAvailableEncryption(sys.argv[2].encode())))
