"""Writes the seeds of the PDF signature check's fuzz target into seeds/podpis_pdf/ (run once; the files are kept).

Each is a small PDF with a form whose signature field's value is a signature dictionary: one signed for real
(openssl cms, a throw-away key), one without a signature, and hostile ones: a byte range whose second number is
the largest 64-bit one with the rest matching the file's size, a 20-digit number, negative numbers, and a field
naming itself as its kid several times.
"""
import os
import subprocess
import sys
import tempfile

TU = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "podpis_pdf")


def pdf(obiekty, dopelnij_do=None):
    """The file of the objects (texts, numbered from 1) with its cross-reference table; padded with a comment
    after the header to `dopelnij_do` bytes when given."""
    def zbuduj(dopelnienie):
        b = b"%PDF-1.7\n"
        if dopelnienie:
            b += b"%" + b"x" * (dopelnienie - 2) + b"\n"
        pozycje = []
        for i, o in enumerate(obiekty, 1):
            pozycje.append(len(b))
            b += b"%d 0 obj\n" % i + o.encode("latin-1") + b"\nendobj\n"
        xref = len(b)
        b += b"xref\n0 %d\n0000000000 65535 f \n" % (len(obiekty) + 1)
        for p in pozycje:
            b += b"%010d 00000 n \n" % p
        b += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(obiekty) + 1, xref)
        return b
    b = zbuduj(0)
    if dopelnij_do:
        d = dopelnij_do - len(b)
        # The offsets' digits may grow with the padding: once more with the difference.
        b = zbuduj(d)
        b = zbuduj(d - (len(b) - dopelnij_do))
        assert len(b) == dopelnij_do, (len(b), dopelnij_do)
    return b


def formularz(pole, podpis, dodatkowe=()):
    return ["<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R] >>",
            pole, podpis] + list(dodatkowe)


POLE = "<< /FT /Sig /T (Podpis) /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R /V 5 0 R >>"


def zapisz(nazwa, tresc):
    with open(os.path.join(TU, nazwa), "wb") as f:
        f.write(tresc)


def podpisany():
    miejsce = 4096
    szablon = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [%s] /Contents <%s> >>"
    zakres = "0 0000000000 0000000000 0000000000"
    b = pdf(formularz(POLE, szablon % (zakres, "0" * miejsce)))
    a = b.index(b"/Contents <") + len(b"/Contents ")
    k = a + miejsce + 2
    nowy = "0 %010d %010d %010d" % (a, k, len(b) - k)
    b = b.replace(zakres.encode(), nowy.encode(), 1)
    with tempfile.TemporaryDirectory() as t:
        klucz, cert, dane, der = (os.path.join(t, n) for n in ("k.pem", "c.pem", "d.bin", "s.der"))
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                        "-nodes", "-keyout", klucz, "-out", cert, "-subj", "/CN=fuzz", "-days", "3650"],
                       check=True, capture_output=True)
        with open(dane, "wb") as f:
            f.write(b[:a] + b[k:])
        subprocess.run(["openssl", "cms", "-sign", "-binary", "-noattr", "-nosmimecap", "-outform", "DER",
                        "-signer", cert, "-inkey", klucz, "-in", dane, "-out", der], check=True)
        podpis = open(der, "rb").read().hex().encode()
    assert len(podpis) <= miejsce
    return b[:a + 1] + podpis + b"0" * (miejsce - len(podpis)) + b[a + 1 + miejsce:]


def main():
    os.makedirs(TU, exist_ok=True)
    zapisz("podpisany.pdf", podpisany())
    zapisz("bez_podpisu.pdf", pdf(["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"]))
    sig = "<< /Type /Sig /ByteRange [%s] /Contents <3082000130> >>"
    # The second number past every file, the others summing to this file's size.
    zapisz("zakres_najwiekszy.pdf", pdf(formularz(POLE, sig % "0 9223372036854775807 8726 195"), 8921))
    zapisz("zakres_20_cyfr.pdf", pdf(formularz(POLE, sig % "0 99999999999999999999 8726 195"), 8921))
    zapisz("zakres_ujemny.pdf", pdf(formularz(POLE, sig % "0 -9223372036854775808 -1 -195")))
    zapisz("ujemne_numery.pdf", pdf(formularz(POLE.replace("/P 3 0 R", "/P -3 0 R /Kids [-4 0 R]"),
                                              sig % "0 10 -20 5")))
    # The field is its own kid, four times over: every walk of the kids that does not remember where it has been
    # visits it 4^depth times.
    sam = POLE.replace("/V 5 0 R", "/V 5 0 R /Kids [4 0 R 4 0 R 4 0 R 4 0 R]")
    zapisz("dziecko_samo_siebie.pdf", pdf(formularz(sam, sig % "0 10 20 5")))


if __name__ == "__main__":
    sys.exit(main())
