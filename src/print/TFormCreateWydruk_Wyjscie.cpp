// The output routine: preview, word-processor copy, PDF file, direct print, and the PDF copy in the
// patient's documentation.
#include "data/db/MirovelBazaModule.h"
#include "data/util/OtworzZapisanyPlik.h"
#include "data/util/Pliki.h"
#include "data/widgets/OknoPracy.h"
#include "data/widgets/PrzerwaniePracy.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "print/DokumentacjaZewnetrzna.h"
#include "print/EksportPDF.h"
#include "print/PisarzRTF.h"
#include "print/TFormCreateWydruk.h"
#include "print/WyjscieWydruku.h"
#include "shell/StronyWWW.h"
#include "shell/Ustawienia.h"

#include <QtCore/QFile>

#include <algorithm>

using namespace mir::druk;

namespace {

// The PDF of the document: its pages as the PDF writer paints them, or, for the pages of an external
// PDF, a copy of that file. An empty name makes a temporary file in the user-files folder.
QString ZapiszPdf(const DokumentDoDruku& d, const QString& zewnetrzny, const QString& plik,
                  mir::PytaniaIKomunikaty* komunikaty)
{
    if (!d.TrybPlikuPDF)
        return ZapiszPodgladJakoPDF(d, plik, false, komunikaty);
    QString cel = plik;
    if (cel.isEmpty() && !FolderProgramu().isEmpty())
        cel = mir::DolaczDoFolderu(FolderProgramu(), NazwaPlikuTymczasowego() + QStringLiteral(".pdf"));
    BladPlikuPdf blad;
    const QString wynik = cel.isEmpty() ? QString() : KopiujPlikPdf(zewnetrzny, cel, &blad);
    if (wynik.isEmpty())
        mir::KomunikatyLubOkienne(komunikaty).Pokaz(KomunikatBleduPdf(blad));
    return wynik;
}

}  // namespace

PodgladNarastajacy::PodgladNarastajacy(TFormCreateWydruk& forma) : forma_(forma)
{
    zegar_.start();
    mir::UstawPodgladPracy([this](double czesc) { return Tura(czesc); });
    mir::UstawPrzerwaniePodgladu([this] { return okno_ && okno_->PrzerwanoNarastajacy(); });
}

PodgladNarastajacy::~PodgladNarastajacy()
{
    // A report stopped while it was built is not kept, half of it, for a later printout to show.
    if (mir::PracaPrzerwana())
        forma_.BezDokumentu();
    mir::UstawPrzerwaniePodgladu(nullptr);
    mir::UstawPodgladPracy(nullptr);
}

mir::TuraPodgladu PodgladNarastajacy::Tura(double czesc)
{
    if (okno_) {
        if (okno_->PrzerwanoNarastajacy())
            return mir::TuraPodgladu::Przerwij;
        // A body that stopped ending with the table keeps the pages shown until it is whole.
        if (strony_.Dalej(kWierszyNaTure))
            okno_->PokazNarastajacy(DokumentFormy(forma_), strony_.Uklad(), czesc);
        return mir::TuraPodgladu::Pokazany;
    }
    const qint64 teraz = zegar_.elapsed();
    if (teraz < nastepnaProba_ || !forma_.ZrodloPodgladu)
        return mir::TuraPodgladu::Brak;
    // Only a report the preview will show: not the pages of a form's pictures, nor one that goes to a
    // word-processor file instead.
    const DokumentDoDruku d = DokumentFormy(forma_);
    if (!d.Tresc || d.ZObrazowStron() || Ust.PodgladDoc)
        return mir::TuraPodgladu::Brak;
    if (!strony_.Zacznij(*d.Tresc, d.Naglowek, RozmiarStronyPx(d.Strona), MarginesyPx(d.Strona), kWierszyNaTure)
        || strony_.Uklad().LiczbaStron < 2) {
        nastepnaProba_ = zegar_.elapsed() + std::max<qint64>(100, 10 * (zegar_.elapsed() - teraz));
        return mir::TuraPodgladu::Brak;
    }
    mir::druk::OknoPodgladu* okno = forma_.ZrodloPodgladu();
    if (!okno || !okno->PokazNarastajacy(d, strony_.Uklad(), czesc))
        return mir::TuraPodgladu::Brak;
    okno_ = okno;
    return mir::TuraPodgladu::Pokazany;
}

std::unique_ptr<uslugi::TFormCreateWydruk::PodgladBudowy> TFormCreateWydruk::PodgladPodczasBudowy()
{
    return std::make_unique<PodgladNarastajacy>(*this);
}

void TFormCreateWydruk::UstawPacjentaDokumentacji(bool wlacz, int idPacjenta, const QString&)
{
    IdPacjentaDokumentacji = wlacz ? idPacjenta : -1;
}

int TFormCreateWydruk::PodgladWydrukuOld()
{
    return PodgladWydruku(false, QString(), -1, true, false);
}

int TFormCreateWydruk::PodgladWydruku(bool doPliku, const QString& plik, int rodzaj, bool otworz, bool word)
{
    mir::PytaniaIKomunikaty& k = mir::KomunikatyLubOkienne(Komunikaty);
    OknoPodgladu* okno = ZrodloPodgladu ? ZrodloPodgladu() : nullptr;
    if (okno)
        okno->PrzygotujPrzyciskPdf(IdPacjentaDokumentacji != -1 || AktywnyPrzyciskPDF);
    AktywnyPrzyciskPDF = false;
    LiczbaStron = 0;

    const DokumentDoDruku d = DokumentFormy(*this);
    // A report shown while it was being built (PodgladNarastajacy) closes unless it is shown whole below.
    struct Narastajacy {
        OknoPodgladu* okno;
        ~Narastajacy()
        {
            if (okno)
                okno->ZamknijNarastajacy();
        }
    } narastajacy{okno};
    bool brakiZgloszone = false;
    while (true) {
        {
            // A list of a million rows takes seconds to cut into pages.
            mir::OknoPracy praca(QStringLiteral("Trwa dzielenie wydruku na strony. Proszę czekać..."));
            if (Paginuj() < 1 || praca.Przerwano())
                return 0;
        }
        if (d.ZObrazowStron() && !brakiZgloszone) {
            brakiZgloszone = true;
            const QStringList braki = BrakujaceObrazyStron(d, LiczbaStron);
            if (!braki.isEmpty())
                k.Pokaz(QStringLiteral("Brak obrazu strony formularza: ") + braki.join(QStringLiteral(", ")));
        }
        if (!d.ZObrazowStron() && (Ust.PodgladDoc || word)) {
            // The copy holds patient data: written whole, for its owner only.
            const QString kopia =
                FolderProgramu().isEmpty() ? QString() : mir::DolaczDoFolderu(FolderProgramu(), QStringLiteral("Wydruk.doc"));
            QString blad;
            if (kopia.isEmpty() || !ZapiszRtf(RichViewEdit1, &Strona, SzerokoscTekstu(), kopia, &blad)) {
                k.Pokaz(blad.isEmpty() ? QStringLiteral("Nie można zapisać pliku Wydruk.doc") : blad);
                return 0;
            }
            if (otworz)
                mir::OtworzZapisanyPlik(kopia);
            return 1;
        }
        if (doPliku) {
            const QString wynik = ZapiszPdf(d, PlikPDFZewnetrzny, plik, Komunikaty);
            if (!wynik.isEmpty() && otworz)
                mir::OtworzZapisanyPlik(wynik);
            return 1;
        }
        okno->UstawDokument(d, UkladWydruku, TytulZadaniaWydruku, PlikPDFZewnetrzny);
        okno->PokazModalnie();
        if (!okno->WybranoDrukarke())
            break;
        okno->UstawieniaDrukarki();
    }

    if (IdPacjentaDokumentacji == -1)
        return 0;
    const DecyzjaKopii decyzja = DecyzjaKopiiPdf(rodzaj, UstawieniaKopiiProgramu(), okno->CzyWydrukowano(), okno->CzyDolaczycPDF(),
                                                 IdPacjentaDokumentacji);
    const bool kopia =
        decyzja == DecyzjaKopii::Tak || (decyzja == DecyzjaKopii::Zapytaj && k.ZapytajTak(QStringLiteral("Uwaga"), PytanieOKopiiPdf()));
    if (!kopia)
        return 1;
    // The external PDF of a document of its pages belongs to its caller: it is attached, never removed.
    const QString plikKopii = d.TrybPlikuPDF ? PlikPDFZewnetrzny : ZapiszPodgladJakoPDF(d, QString(), false, Komunikaty);
    if (DodajDoDokumentacji(TytulDokumentu, plikKopii, IdWizytyDokumentacji, IdPacjentaDokumentacji) != -1)
        DodanoDoDokumentacji = true;
    if (!d.TrybPlikuPDF && !plikKopii.isEmpty())
        QFile::remove(plikKopii);
    return 1;
}

void TFormCreateWydruk::DrukujOpisBadania()
{
    // Nothing goes to the printer without a page: an empty job would still come out as a blank sheet.
    if (Paginuj() < 1)
        return;
    const DokumentDoDruku d = DokumentFormy(*this);
    if (d.ZObrazowStron()) {
        const QStringList braki = BrakujaceObrazyStron(d, LiczbaStron);
        if (!braki.isEmpty())
            mir::KomunikatyLubOkienne(Komunikaty)
                .Pokaz(QStringLiteral("Brak obrazu strony formularza: ") + braki.join(QStringLiteral(", ")));
    }
    QString blad;
    if (!DrukujNaDrukarceProgramu(d, UkladWydruku, 1, LiczbaStron, QStringLiteral("Wydruk z programu MIROVEL"),
                                  &blad))
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(KomunikatNieWydrukowano(blad));
}

int TFormCreateWydruk::DodajDoDokumentacji(const QString& nazwa, const QString& plik, int idWizyty, int idPacjenta)
{
    if (!MirDM) {
        mir::KomunikatyLubOkienne(Komunikaty).Pokaz(QStringLiteral("Nie można zapisać dokumentu w bazie danych."));
        return -1;
    }
    return DodajPlikDoDokumentacji(*MirDM, mir::Foldery().FolderDanych, nazwa, plik, idWizyty, idPacjenta, Komunikaty);
}

bool TFormCreateWydruk::PodgladWydrukowano() const
{
    OknoPodgladu* okno = ZrodloPodgladu ? ZrodloPodgladu() : nullptr;
    return okno && okno->CzyWydrukowano();
}

bool TFormCreateWydruk::PodgladDolaczono() const
{
    OknoPodgladu* okno = ZrodloPodgladu ? ZrodloPodgladu() : nullptr;
    return okno && okno->CzyDolaczycPDF();
}
