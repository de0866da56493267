#include "signing/PodpisPdf.h"

#include "signing/StrukturaPdf.h"

#include <podofo/podofo.h>

#include <QtCore/QFile>

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <streambuf>
#include <unordered_set>
#include <vector>

using namespace PoDoFo;

namespace mir {

namespace {

/// The check was stopped: thrown from the reads of the file, through PoDoFo, which lets all but its own errors
/// pass (its own ones it may take for one broken object and go on to the next).
struct Przerwano {};

/// The file's bytes as the stream PoDoFo reads, without a copy of them (PoDoFo's own buffer device copies them
/// twice). The bytes are handed out a window at a time and each new window, seek and long read first looks at
/// the stop, so that a stopped check ends within a moment whatever PoDoFo is reading.
class BuforPliku : public std::streambuf {
public:
    BuforPliku(const unsigned char* d, qint64 n, const std::atomic<bool>& przerwij)
        : d_(reinterpret_cast<char*>(const_cast<unsigned char*>(d))), n_(n), przerwij_(przerwij)
    {
        Okno(0);
    }

protected:
    int_type underflow() override
    {
        const qint64 p = gptr() - d_;
        if (p >= n_)
            return traits_type::eof();
        Sprawdz();
        Okno(p);
        return traits_type::to_int_type(*gptr());
    }

    std::streamsize xsgetn(char* cel, std::streamsize ile) override
    {
        std::streamsize razem = 0;
        while (razem < ile) {
            Sprawdz();
            const qint64 p = gptr() - d_;
            const qint64 k = std::min({qint64(ile - razem), n_ - p, kCzescOdczytu});
            if (k <= 0)
                break;
            std::memcpy(cel + razem, d_ + p, size_t(k));
            razem += k;
            Okno(p + k);
        }
        return razem;
    }

    pos_type seekoff(off_type o, std::ios_base::seekdir kierunek, std::ios_base::openmode) override
    {
        Sprawdz();
        const qint64 baza = kierunek == std::ios_base::beg ? 0 : kierunek == std::ios_base::cur ? gptr() - d_ : n_;
        if ((o > 0 && baza > n_ - qint64(o)) || (o < 0 && baza < -qint64(o)))
            return pos_type(off_type(-1));
        Okno(baza + qint64(o));
        return pos_type(off_type(baza + qint64(o)));
    }

    pos_type seekpos(pos_type p, std::ios_base::openmode tryb) override
    {
        return seekoff(off_type(p), std::ios_base::beg, tryb);
    }

private:
    static constexpr qint64 kOkno = 64 * 1024;
    static constexpr qint64 kCzescOdczytu = 1024 * 1024;

    void Sprawdz() const
    {
        if (przerwij_.load(std::memory_order_relaxed))
            throw Przerwano();
    }
    void Okno(qint64 p) { setg(d_ + p, d_ + p, d_ + qMin(p + kOkno, n_)); }

    char* d_;
    qint64 n_;
    const std::atomic<bool>& przerwij_;
};

struct StrumienPliku {
    BuforPliku bufor;
    std::istream strumien;
    StrumienPliku(const unsigned char* d, qint64 n, const std::atomic<bool>& przerwij)
        : bufor(d, n, przerwij), strumien(&bufor)
    {
        // The stream passes on the stop the buffer throws, rather than turning it into a bad bit PoDoFo would
        // read on past.
        strumien.exceptions(std::ios_base::badbit);
    }
};

/// PoDoFo's input device over that stream; the stream is made before the device that reads it.
class UrzadzeniePliku : private StrumienPliku, public PdfInputDevice {
public:
    UrzadzeniePliku(const unsigned char* d, qint64 n, const std::atomic<bool>& przerwij)
        : StrumienPliku(d, n, przerwij), PdfInputDevice(&strumien)
    {
    }
};

/// The two signed ranges of the file as one stream, so OpenSSL digests them without a copy of the file.
struct DwaZakresy {
    const unsigned char* a;
    size_t na;
    const unsigned char* b;
    size_t nb;
    const std::atomic<bool>* przerwij;
    size_t pozycja = 0;
};

int CzytajZakresy(BIO* bio, char* wyjscie, int ile)
{
    auto* z = static_cast<DwaZakresy*>(BIO_get_data(bio));
    // A stop is a failed read: the digest of a hundred megabytes ends at once.
    if (z->przerwij->load(std::memory_order_relaxed))
        return -1;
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

/// The signature placed at `m` over the file, its range `zakresPdf` as PoDoFo read it: see PodpisPokrywaIZgadzaSie.
bool PodpisZgadzaSie(const PdfObject& zakresPdf, const pdf::MiejscePodpisu& m, const unsigned char* d, qint64 n,
                     const std::atomic<bool>& przerwij)
{
    const PdfObject* zakres = &zakresPdf;
    qint64 br[4];
    for (int i = 0; i < 4; ++i) {
        const PdfObject& x = zakres->GetArray()[size_t(i)];
        if (!x.IsNumber() || x.GetNumber() != m.zakres[i])
            return false;
        br[i] = m.zakres[i];
    }
    // The numbers come from outside and may be anything 64 bits hold: each is held to the file first, so no
    // difference or sum below can overflow and no offset can point past the mapping.
    for (const qint64 x : br)
        if (x < 0 || x > n)
            return false;
    if (br[0] != 0 || br[1] <= 0 || br[2] - br[1] < 2 || br[2] + br[3] != n)
        return false;
    // The gap is exactly this dictionary's /Contents: nothing unsigned can hide in it, and no other string of the
    // file (an annotation's text) can stand for it.
    if (br[1] != m.od || br[2] != m.doPoz)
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
        if ((i & 0xFFFFF) == 0 && przerwij.load(std::memory_order_relaxed))
            return false;
    }
    // An odd last digit is followed by a 0, as the format reads it.
    if (polowa >= 0)
        der.push_back(static_cast<unsigned char>(polowa * 16));
    const unsigned char* p = der.data();
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        d2i_CMS_ContentInfo(nullptr, &p, long(der.size())), CMS_ContentInfo_free);
    if (!cms)
        return false;
    // What follows the CMS is the room the signer kept for it, zeros only: other bytes there are unsigned.
    if (!std::all_of(der.begin() + (p - der.data()), der.end(), [](unsigned char b) { return b == 0; }))
        return false;
    DwaZakresy z{d, size_t(br[1]), d + br[2], size_t(br[3]), &przerwij};
    std::unique_ptr<BIO, decltype(&BIO_free)> dane(BIO_new(MetodaZakresow()), BIO_free);
    if (!dane)
        return false;
    BIO_set_data(dane.get(), &z);
    const int ok = CMS_verify(cms.get(), nullptr, nullptr, dane.get(), nullptr,
                              CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY);
    ERR_clear_error();
    return ok == 1;
}

/// A signature value of the form and the field that holds it.
struct PodpisPola {
    const PdfObject* wartosc;
    const PdfObject* pole;
};

/// What the check of one signature found.
enum class Zgodnosc { Zgadza, NieZgadza, Nieczytelny };

/// One signature dictionary over the file `d` of `n` bytes: read in the file's body by its tokens (an object of its
/// own, or written in the field's /V itself as some writers do), whose range starts at 0, ends at the file's end
/// and leaves out exactly the dictionary's own hexadecimal /Contents, holding a CMS and zero padding after it
/// only, which verifies over the two ranges. A range kept in an object of its own is not one this check can
/// place against the bytes: Nieczytelny, as is one PoDoFo cannot read.
Zgodnosc PodpisPokrywaIZgadzaSie(const PodpisPola& p, const unsigned char* d, qint64 n,
                                 const std::atomic<bool>& przerwij)
{
    const PdfObject& v = *p.wartosc;
    const PdfObject* wpis = v.GetDictionary().GetKey(PdfName("ByteRange"));
    if (wpis && wpis->IsReference())
        return Zgodnosc::Nieczytelny;
    const PdfObject* zakres = v.GetIndirectKey(PdfName("ByteRange"));
    if (!zakres || !zakres->IsArray() || zakres->GetArray().size() != 4)
        return Zgodnosc::NieZgadza;
    // Where the dictionary lies: PoDoFo knows it only of an object it read from the body, just after its "obj":
    // the value itself, or the field whose /V holds it.
    const auto* obiekt = dynamic_cast<const PdfParserObject*>(&v);
    const auto* pole = dynamic_cast<const PdfParserObject*>(p.pole);
    pdf::MiejscePodpisu m;
    if (obiekt ? !pdf::CzytajSlownikPodpisu(d, n, obiekt->GetOffset(), m)
               : !pole || !pdf::CzytajPodpisWPolu(d, n, pole->GetOffset(), m))
        return Zgodnosc::NieZgadza;
    return PodpisZgadzaSie(*zakres, m, d, n, przerwij) ? Zgodnosc::Zgadza : Zgodnosc::NieZgadza;
}

/// Every signature value of the form's fields `pola` and of their kids, each once. References may make the tree
/// of a hostile file a graph (a field that is its own kid, kids shared by many fields): every field, kid list and
/// value is visited once, so the walk is linear in the file whatever its shape.
std::vector<PodpisPola> ZbierzPodpisy(const PdfObject* pola)
{
    std::vector<PodpisPola> podpisy;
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
                podpisy.push_back({wartosc, pole});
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

std::optional<StanPodpisuPdf> SprawdzPodpisPdf(const QString& plik, const std::atomic<bool>& przerwij)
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
        return StanPodpisuPdf::NieMoznaSprawdzic;
    // Mapped, not read: the file may be as large as a document the service takes.
    const unsigned char* d = f.map(0, f.size());
    if (!d)
        return StanPodpisuPdf::NieMoznaSprawdzic;
    const qint64 n = f.size();
    // PoDoFo sizes its table of objects by the counts the file states and walks it whole before it reads one
    // object: a count the bytes cannot hold is refused before PoDoFo sees it.
    if (!pdf::LiczbyObiektowMieszczaSie(d, n))
        return StanPodpisuPdf::NieMoznaSprawdzic;
    try {
        // From the mapping, not by the file's name: PoDoFo looks for the end marker backwards from the end, and
        // through a file that is one seek and one read for every byte, so a large file without the marker
        // near its end (trailing bytes, a cut transfer) took tens of seconds.
        // The copy PoDoFo may be given instead of the file, kept while the document reads from it.
        QByteArray kopia;
        PdfMemDocument dokument;
        try {
            dokument.LoadFromDevice(PdfRefCountedInputDevice(new UrzadzeniePliku(d, n, przerwij)));
        } catch (const PdfError&) {
            // PoDoFo reads a cross-reference table only by lines of 20 bytes; some writers end theirs with one
            // byte less. Its last table written anew moves no object, so what PoDoFo finds lies where it is in
            // the file, and the signatures are still checked over the file's own bytes.
            kopia = pdf::ZTabelaWierszy20(d, n);
            if (kopia.isEmpty() || przerwij.load())
                throw;
            dokument.LoadFromDevice(PdfRefCountedInputDevice(new UrzadzeniePliku(
                reinterpret_cast<const unsigned char*>(kopia.constData()), kopia.size(), przerwij)));
        }
        std::vector<PodpisPola> podpisy;
        if (PdfAcroForm* formularz = dokument.GetAcroForm(ePdfDontCreateObject))
            podpisy = ZbierzPodpisy(formularz->GetObject()->GetIndirectKey(PdfName("Fields")));
        if (podpisy.empty())
            return StanPodpisuPdf::BezPodpisu;
        // A signature PoDoFo cannot read on (a range that refers to a missing object) holds nothing, but leaves
        // the file unchecked when no other one holds.
        bool nieczytelny = false;
        for (const PodpisPola& v : podpisy) {
            Zgodnosc z = Zgodnosc::NieZgadza;
            try {
                z = PodpisPokrywaIZgadzaSie(v, d, n, przerwij);
            } catch (const PdfError&) {
                z = Zgodnosc::Nieczytelny;
            }
            if (przerwij.load())
                return std::nullopt;
            if (z == Zgodnosc::Zgadza)
                return StanPodpisuPdf::Podpisany;
            nieczytelny = nieczytelny || z == Zgodnosc::Nieczytelny;
        }
        return nieczytelny ? StanPodpisuPdf::NieMoznaSprawdzic : StanPodpisuPdf::Zmieniony;
    } catch (const Przerwano&) {
        return std::nullopt;
    } catch (const PdfError&) {
        // A document PoDoFo cannot read to its signatures (updates deeper than it follows, sections that name
        // each other, a field nested past its limit, an end it does not find) may well be signed: it is told
        // apart from one that is read and has none.
        return przerwij.load() ? std::nullopt : std::optional(StanPodpisuPdf::NieMoznaSprawdzic);
    } catch (const std::exception&) {
        return przerwij.load() ? std::nullopt : std::optional(StanPodpisuPdf::NieMoznaSprawdzic);
    }
}

StanPodpisuPdf SprawdzPodpisPdf(const QString& plik)
{
    static const std::atomic<bool> nigdy{false};
    return *SprawdzPodpisPdf(plik, nigdy);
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
    case StanPodpisuPdf::NieMoznaSprawdzic:
        return QStringLiteral("NIE MOŻNA SPRAWDZIĆ PODPISU");
    }
    return {};
}

}  // namespace mir
