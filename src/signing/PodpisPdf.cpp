#include "signing/PodpisPdf.h"

#include <podofo/podofo.h>

#include <QtCore/QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

using namespace PoDoFo;

namespace mir {

namespace {

/// The two signed ranges of the file as one stream, so OpenSSL digests them without a copy of the file.
struct DwaZakresy {
    const unsigned char* a;
    size_t na;
    const unsigned char* b;
    size_t nb;
    size_t pozycja = 0;
};

int CzytajZakresy(BIO* bio, char* wyjscie, int ile)
{
    auto* z = static_cast<DwaZakresy*>(BIO_get_data(bio));
    int n = 0;
    while (n < ile && z->pozycja < z->na + z->nb) {
        const bool pierwszy = z->pozycja < z->na;
        const unsigned char* zrodlo = pierwszy ? z->a + z->pozycja : z->b + (z->pozycja - z->na);
        const size_t zostalo = pierwszy ? z->na - z->pozycja : z->na + z->nb - z->pozycja;
        const size_t k = std::min(zostalo, size_t(ile - n));
        std::memcpy(wyjscie + n, zrodlo, k);
        n += int(k);
        z->pozycja += k;
    }
    return n;
}

long SterujZakresami(BIO* bio, int polecenie, long, void*)
{
    if (polecenie == BIO_CTRL_EOF) {
        const auto* z = static_cast<DwaZakresy*>(BIO_get_data(bio));
        return z->pozycja >= z->na + z->nb ? 1 : 0;
    }
    return polecenie == BIO_CTRL_FLUSH ? 1 : 0;
}

const BIO_METHOD* MetodaZakresow()
{
    static BIO_METHOD* m = [] {
        BIO_METHOD* x = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zakresy podpisu");
        BIO_meth_set_read(x, CzytajZakresy);
        BIO_meth_set_ctrl(x, SterujZakresami);
        BIO_meth_set_create(x, [](BIO* b) {
            BIO_set_init(b, 1);
            return 1;
        });
        return x;
    }();
    return m;
}

int Hex(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// One signature dictionary over the file `d` of `n` bytes: its range must start at 0, end at the file's
/// end, leave out exactly its own hexadecimal /Contents, and its CMS must verify over the two ranges.
bool PodpisPokrywaIZgadzaSie(const PdfObject& v, const unsigned char* d, qint64 n)
{
    const PdfObject* zakres = v.GetIndirectKey(PdfName("ByteRange"));
    if (!zakres || !zakres->IsArray() || zakres->GetArray().size() != 4)
        return false;
    qint64 br[4];
    for (int i = 0; i < 4; ++i) {
        const PdfObject& x = zakres->GetArray()[size_t(i)];
        if (!x.IsNumber())
            return false;
        br[i] = x.GetNumber();
    }
    // The numbers come from outside and may be anything 64 bits hold: each is held to the file first, so no
    // difference or sum below can overflow and no offset can point past the mapping.
    for (const qint64 x : br)
        if (x < 0 || x > n)
            return false;
    if (br[0] != 0 || br[1] <= 0 || br[2] - br[1] < 2 || br[2] + br[3] != n)
        return false;
    // The gap is exactly the hexadecimal string of the signature: nothing unsigned can hide in it.
    if (d[br[1]] != '<' || d[br[2] - 1] != '>')
        return false;
    std::vector<unsigned char> der;
    der.reserve(size_t((br[2] - br[1]) / 2));
    int polowa = -1;
    for (qint64 i = br[1] + 1; i < br[2] - 1; ++i) {
        const int h = Hex(d[i]);
        if (h < 0)
            return false;
        if (polowa < 0) {
            polowa = h;
        } else {
            der.push_back(static_cast<unsigned char>(polowa * 16 + h));
            polowa = -1;
        }
    }
    const unsigned char* p = der.data();
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        d2i_CMS_ContentInfo(nullptr, &p, long(der.size())), CMS_ContentInfo_free);
    if (!cms)
        return false;
    DwaZakresy z{d, size_t(br[1]), d + br[2], size_t(br[3])};
    std::unique_ptr<BIO, decltype(&BIO_free)> dane(BIO_new(MetodaZakresow()), BIO_free);
    if (!dane)
        return false;
    BIO_set_data(dane.get(), &z);
    const int ok = CMS_verify(cms.get(), nullptr, nullptr, dane.get(), nullptr,
                              CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY);
    ERR_clear_error();
    return ok == 1;
}

/// Every signature value of the form's fields `pola` and of their kids, each once. References may make the tree
/// of a hostile file a graph (a field that is its own kid, kids shared by many fields): every field, kid list and
/// value is visited once, so the walk is linear in the file whatever its shape.
std::vector<const PdfObject*> ZbierzPodpisy(const PdfObject* pola)
{
    std::vector<const PdfObject*> podpisy;
    std::unordered_set<const PdfObject*> odwiedzone;
    std::vector<const PdfObject*> listy;
    if (pola)
        listy.push_back(pola);
    while (!listy.empty()) {
        const PdfObject* lista = listy.back();
        listy.pop_back();
        if (!lista->IsArray() || !odwiedzone.insert(lista).second)
            continue;
        PdfVecObjects* obiekty = lista->GetOwner();
        for (const PdfObject& e : lista->GetArray()) {
            const PdfObject* pole = e.IsReference() && obiekty ? obiekty->GetObject(e.GetReference()) : &e;
            if (!pole || !pole->IsDictionary() || !odwiedzone.insert(pole).second)
                continue;
            const PdfObject* wartosc = pole->GetIndirectKey(PdfName("V"));
            if (wartosc && wartosc->IsDictionary() && wartosc->GetDictionary().HasKey(PdfName("ByteRange"))
                && odwiedzone.insert(wartosc).second)
                podpisy.push_back(wartosc);
            if (const PdfObject* dzieci = pole->GetIndirectKey(PdfName("Kids")))
                listy.push_back(dzieci);
        }
    }
    return podpisy;
}

std::mutex& MutexHaka()
{
    static std::mutex m;
    return m;
}

std::function<void(const QString&)>& Hak()
{
    static std::function<void(const QString&)> hak;
    return hak;
}

}  // namespace

void UstawHakSprawdzeniaPodpisu(std::function<void(const QString& plik)> hak)
{
    std::lock_guard<std::mutex> blokada(MutexHaka());
    Hak() = std::move(hak);
}

StanPodpisuPdf SprawdzPodpisPdf(const QString& plik)
{
    std::function<void(const QString&)> hak;
    {
        std::lock_guard<std::mutex> blokada(MutexHaka());
        hak = Hak();
    }
    if (hak)
        hak(plik);
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly) || f.size() <= 0)
        return StanPodpisuPdf::BezPodpisu;
    // Mapped, not read: the file may be as large as a document the service takes.
    const unsigned char* d = f.map(0, f.size());
    if (!d)
        return StanPodpisuPdf::BezPodpisu;
    std::vector<const PdfObject*> podpisy;
    try {
        // From the mapping, not by the file's name: PoDoFo looks for the end marker backwards from the end, and
        // through a file that is one seek and one read for every byte, so a large file without the marker
        // near its end (trailing bytes, a cut transfer) held the window for tens of seconds.
        PdfMemDocument dokument;
        dokument.LoadFromBuffer(reinterpret_cast<const char*>(d), long(f.size()));
        if (PdfAcroForm* formularz = dokument.GetAcroForm(ePdfDontCreateObject))
            podpisy = ZbierzPodpisy(formularz->GetObject()->GetIndirectKey(PdfName("Fields")));
        if (podpisy.empty())
            return StanPodpisuPdf::BezPodpisu;
        for (const PdfObject* v : podpisy)
            if (PodpisPokrywaIZgadzaSie(*v, d, f.size()))
                return StanPodpisuPdf::Podpisany;
    } catch (const PdfError&) {
        return podpisy.empty() ? StanPodpisuPdf::BezPodpisu : StanPodpisuPdf::Zmieniony;
    }
    return StanPodpisuPdf::Zmieniony;
}

QString OpisStanuPodpisu(StanPodpisuPdf stan)
{
    switch (stan) {
    case StanPodpisuPdf::Podpisany:
        return {};
    case StanPodpisuPdf::BezPodpisu:
        return QStringLiteral("BEZ PODPISU");
    case StanPodpisuPdf::Zmieniony:
        return QStringLiteral("PODPIS NIEWAŻNY – DOKUMENT ZMIENIONY");
    }
    return {};
}

}  // namespace mir
