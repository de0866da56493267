"""Writes the seeds of the PDF signature check's fuzz target into seeds/podpis_pdf/ (run once; the files are kept).

Each is a small PDF with a form whose signature field's value is a signature dictionary: one signed for real
(openssl cms, a throw-away key), one without a signature, and hostile ones: a byte range whose second number is
the largest 64-bit one with the rest matching the file's size, a 20-digit number, negative numbers, and a field
naming itself as its kid several times; and those of wrogie() below. `ziarna_pdf.py wrogie` writes only those.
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


def klucz_i_certyfikat(t):
    klucz, cert = os.path.join(t, "k.pem"), os.path.join(t, "c.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                    "-nodes", "-keyout", klucz, "-out", cert, "-subj", "/CN=fuzz", "-days", "3650"],
                   check=True, capture_output=True)
    return klucz, cert


def podpisz(b, luka, miejsce=4096):
    """`b` with its "/ByteRange [0 0000000000 0000000000 0000000000]" written around the hexadecimal string of
    `miejsce` zeros at `luka` (its "<"), and that string holding openssl's signature of the rest."""
    zakres = b"0 0000000000 0000000000 0000000000"
    k = luka + miejsce + 2
    b = b.replace(zakres, b"0 %010d %010d %010d" % (luka, k, len(b) - k), 1)
    with tempfile.TemporaryDirectory() as t:
        klucz, cert = klucz_i_certyfikat(t)
        dane, der = os.path.join(t, "d.bin"), os.path.join(t, "s.der")
        with open(dane, "wb") as f:
            f.write(b[:luka] + b[k:])
        subprocess.run(["openssl", "cms", "-sign", "-binary", "-nosmimecap", "-outform", "DER",
                        "-signer", cert, "-inkey", klucz, "-in", dane, "-out", der], check=True)
        podpis = open(der, "rb").read().hex().encode()
    assert len(podpis) <= miejsce
    return b[:luka + 1] + podpis + b"0" * (miejsce - len(podpis)) + b[luka + 1 + miejsce:]


PODPIS = ("<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
          "/ByteRange [0 0000000000 0000000000 0000000000] /Contents <" + "0" * 4096 + "> >>")


def aktualizacja(b, numer, dopelnienie=0):
    """`b` with an incremental update that writes object 6 anew, its /Prev (ten digits) the last section."""
    s = b.rindex(b"startxref\n") + 10
    poprzedni = int(b[s:b.index(b"\n", s)])
    obiekt = len(b)
    b += b"6 0 obj\n(wersja %d%s)\nendobj\n" % (numer, b"." * dopelnienie)
    xref = len(b)
    b += b"xref\n0 1\n0000000000 65535 f \n6 1\n%010d 00000 n \n" % obiekt
    b += b"trailer\n<< /Size 7 /Root 1 0 R /Prev %010d >>\nstartxref\n%d\n%%%%EOF\n" % (poprzedni, xref)
    return b, xref


def strumien_xref(slownik, wpisy=None):
    """Three objects of a page and a cross-reference stream (object 4) of the entries `slownik`; a comment makes
    the file longer than the 512 bytes PoDoFo looks back at from its end."""
    b = b"%PDF-1.7\n%" + b"x" * 600 + b"\n"
    miejsca = []
    for o in (b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"):
        miejsca.append(len(b))
        b += b"%d 0 obj\n" % len(miejsca) + o + b"\nendobj\n"
    xref = len(b)
    miejsca.append(xref)
    if wpisy is None:
        wpisy = bytes.fromhex("000000ff") + b"".join(bytes([1, m >> 8, m & 0xff, 0]) for m in miejsca)
    b += (b"4 0 obj\n<< /Type /XRef " + slownik + b" /Root 1 0 R /Length %d >>\nstream\n" % len(wpisy) + wpisy
          + b"\nendstream\nendobj\nstartxref\n%d\n%%%%EOF\n" % xref)
    return b


def wrogie():
    """Files that counted more objects than they hold, fooled a search of their text, or carry a signature the
    check must not take, or cannot read."""
    strona = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"]
    # A trailer counting 8,388,607 objects in 341 bytes: PoDoFo sized its table by it, for seconds.
    b = pdf(strona, 341 - len(b"8388607") + 1).replace(b"/Size 4 ", b"/Size 8388607 ")
    assert len(b) == 341
    zapisz("rozmiar_8388607.pdf", b)
    zapisz("strumien_xref_8388607.pdf", strumien_xref(b"/Size 8388607 /W [1 2 1]"))
    # Entries of no bytes over a range of 2^63-1: PoDoFo walked them without end.
    zapisz("indeks_bez_bajtow.pdf", strumien_xref(b"/Size 5 /W [0 0 0] /Index [0 9223372036854775807]", b"x"))
    zapisz("podsekcja_8388607.pdf", pdf(strona).replace(b"xref\n0 4\n", b"xref\n0 8388607\n"))
    b = pdf(strona)
    s = b.rindex(b"startxref")
    zapisz("trailer_w_komentarzu.pdf", b[:s] + b"% trailer << /Size 8388607 >>\n" + b[s:])
    # The range leaves out an annotation's text, which holds the signature.
    tekst = "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /Contents <" + "0" * 4096 + "> >>"
    b = pdf(formularz(POLE, PODPIS, [tekst]))
    zapisz("luka_w_adnotacji.pdf", podpisz(b, b.index(b"/Contents <", b.index(b"/Subtype /Text")) + 10))
    # Signed after 127 incremental updates, more than PoDoFo follows.
    b = pdf(formularz(POLE, PODPIS, ["(wersja 0)"]))
    luka = b.index(b"/Contents <") + 10
    for i in range(1, 128):
        b, _ = aktualizacja(b, i)
    zapisz("aktualizacje_127.pdf", podpisz(b, luka))
    # Two updates that name each other as /Prev: the first section, with the catalog, listed by none.
    b = pdf(formularz(POLE, PODPIS, ["(wersja 0)"]))
    b, pierwsza = aktualizacja(b, 1, 1000)
    b, druga = aktualizacja(b, 2, 1000)
    gdzie = b.index(b"/Prev ", pierwsza) + 6
    b = b[:gdzie] + b"%010d" % druga + b[gdzie + 10:]
    zapisz("petla_prev.pdf", podpisz(b, luka))
    # A field holding an array 100,000 deep.
    gleboko = POLE.replace("/V 5 0 R", "/V 5 0 R /Gleboko " + "[" * 100000 + "]" * 100000)
    b = pdf(formularz(gleboko, PODPIS))
    zapisz("gleboka_tablica.pdf", podpisz(b, b.index(b"/Contents <") + 10))
    # Signed, then 200 end markers added.
    b = pdf(formularz(POLE, PODPIS))
    zapisz("znaczniki_konca_200.pdf", podpisz(b, b.index(b"/Contents <") + 10) + b"%%EOF\n" * 200)


def main():
    os.makedirs(TU, exist_ok=True)
    if sys.argv[1:] == ["wrogie"]:
        wrogie()
        return 0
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
    wrogie()


if __name__ == "__main__":
    sys.exit(main())
