// The treatment summary per patient and ICD-10 code, printed or as CSV lines.
#include "data/db/MirovelBazaModule.h"
#include "data/db/PrzegladZapytania.h"
#include "data/stanowiska/Stanowiska.h"
#include "data/util/DataCzas.h"
#include "data/util/RaportWizytItem.h"
#include "data/util/TekstRozdzielany.h"
#include "print/TFormCreateWydruk.h"
#include "print/TabelaRaportu.h"
#include "stats/EksportyCSV.h"
#include "stats/ZestawieniaKit.h"

#include <QtCore/QHash>
#include <QtGui/QTextCursor>

#include <algorithm>
#include <cmath>

using mir::druk::Miejsce;

namespace mir::statystyki {

namespace {

int PelneMiesiace(const QDateTime& a, const QDateTime& b)
{
    return int(std::floor(std::fabs(DataCzasNaDzien(a) - DataCzasNaDzien(b)) / 30.4375));
}

// The station texts, each looked up once: a copy of a station record per row would cost more than the row.
class TekstyStanowisk {
public:
    struct Wpis {
        QString tekst;
        QString komorka;  // the CSV cell: a station's name as a stored text, else the id as a number of ours
    };
    const Wpis& Tekst(int id)
    {
        auto it = teksty_.constFind(id);
        if (it == teksty_.constEnd()) {
            Wpis w{StanowiskoWiersza(id), {}};
            w.komorka = ListaStanowisk.CzyIstnieje(id) ? LiniaCSV::KomorkaTekstu(w.tekst) : w.tekst;
            it = teksty_.insert(id, w);
        }
        return it.value();
    }

private:
    QHash<int, Wpis> teksty_;
};

void DodajDzien(LiniaCSV& l, const QDateTime& d)
{
    char t[10];
    if (ZnakiDniaListy(d, t))
        l.Wartosc(QLatin1String(t, 10));
    else
        l.Wartosc(TekstDniaListy(d));
}

}  // namespace

QString StanowiskoWiersza(int idStanowiska)
{
    const auto st = ListaStanowisk.Znajdz(idStanowiska);
    return st ? st->NAZWA_LEKARZA : QString::number(idStanowiska);
}

CzasLeczenia CzasLeczeniaWiersza(const RaportWizytItem& w, const QDate& dzisiaj)
{
    const QDateTime dzis = DataCzasScienny(dzisiaj);
    CzasLeczenia c;
    c.Zakonczone = PelneMiesiace(w.ostatnia, dzis) > 6;
    c.Miesiace = c.Zakonczone ? PelneMiesiace(w.pierwsza, w.ostatnia) : PelneMiesiace(w.pierwsza, dzis);
    return c;
}

bool ZbierzCzasLeczenia(const ZadanieZestawienia& z, const std::function<bool(const RaportWizytLista&)>& pacjenta)
{
    if (!MirDM)
        return false;
    QVariantList p;
    const QString warunek = WarunekWizyt(z, OkresZadania(z, true),
                                         z.ZakresStanowisk >= 0 ? std::optional<int>(z.ZakresStanowisk) : std::nullopt,
                                         nullptr, p, QStringLiteral("+WIZYTY.DATAWIZYTY"));
    // Each visit once: the codes are the visit's own text, so nothing of its procedures is needed. The visits
    // come from the index of patient and date (UtworzIndeksyProgramu), which holds every column read here:
    // a period of years would otherwise fetch each wide visit row by itself.
    PrzegladZapytania q(MirDM->ADOBazaMirovel,
                        QStringLiteral("select WIZYTY.idstanowisko, WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY, "
                                       "WIZYTY.rozpoznanie, KARTOTEKA.Nazwisko, KARTOTEKA.imie, KARTOTEKA.PESEL, "
                                       "KARTOTEKA.NOTATKI, KARTOTEKA.TELEFON from KARTOTEKA join WIZYTY on "
                                       "KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY where coalesce(WIZYTY.rozpoznanie, '') <> '' and ")
                            + warunek
                            + QStringLiteral(" order by WIZYTY.IDKARTYWIZYTY, WIZYTY.DATAWIZYTY"),
                        p);
    const int kSt = q.Kolumna(QStringLiteral("idstanowisko")), kPac = q.Kolumna(QStringLiteral("IDKARTYWIZYTY")),
              kData = q.Kolumna(QStringLiteral("DATAWIZYTY")), kRoz = q.Kolumna(QStringLiteral("rozpoznanie")),
              kNazw = q.Kolumna(QStringLiteral("Nazwisko")), kImie = q.Kolumna(QStringLiteral("imie")),
              kPesel = q.Kolumna(QStringLiteral("PESEL")), kNot = q.Kolumna(QStringLiteral("NOTATKI")),
              kTel = q.Kolumna(QStringLiteral("TELEFON"));
    // The rows come patient by patient, and a row is one patient's: each patient's rows are gathered in a
    // list of their own (a list of every row would index millions of rows) and handed on when the next
    // patient starts. The patient's texts are made once and shared by all their rows.
    RaportWizytLista wiersze;
    qint64 pacjent = -1;
    bool pierwszy = true;
    QString nazwa, pesel, opis, telefon;
    // Most visits repeat a diagnosis text seen before: each text is split once, and its codes are shared.
    QHash<QByteArray, QStringList> kody;
    while (q.Nastepny()) {
        const qint64 id = q.Liczba(kPac);
        if (pierwszy || id != pacjent) {
            if (wiersze.Ilosc() > 0 && !pacjenta(wiersze))
                return false;
            wiersze.Wyczysc();
            pierwszy = false;
            pacjent = id;
            nazwa = q.Tekst(kNazw) + QLatin1Char(' ') + q.Tekst(kImie);
            pesel = q.Tekst(kPesel);
            opis = NotatkiPacjenta(q.Tekst(kNot));
            telefon = q.Tekst(kTel);
        }
        const QDateTime data = q.DataCzas(kData);
        const int st = int(q.Liczba(kSt));
        // Looked up by the stored bytes: a text seen before is not decoded again.
        const QByteArray rozpoznanie = q.Bajty(kRoz);
        auto it = kody.constFind(rozpoznanie);
        if (it == kody.constEnd())
            it = kody.insert(QByteArray(rozpoznanie.constData(), rozpoznanie.size()),
                             KodyRozpoznania(QString::fromUtf8(rozpoznanie)));
        for (const QString& kod : it.value())
            DodajWizyteDoRaportu(wiersze, st, qint32(id), data, kod, nazwa, pesel, opis, telefon);
    }
    if (!q.Ok())
        return false;
    return wiersze.Ilosc() == 0 || pacjenta(wiersze);
}

void PrzygotujZestawienieCzasuLeczenia(TFormCreateWydruk& forma, const ZadanieZestawienia& z, const QDate& dzisiaj)
{
    forma.WyczyscDokument();
    forma.DodajNaglowek(false, QString(), QString(), true);
    forma.TytulDokumentu.clear();
    QTextCursor edycja(&forma.RichViewEdit1);
    edycja.beginEditBlock();
    const Miejsce cialo(&forma.RichViewEdit1);
    TFormCreateWydruk::DodajTekst(cialo, z.Tytul, 1, 2);
    TFormCreateWydruk::DodajTekst(cialo, QString(), 2, 2);
    auto* t = TabelaZestawienia(cialo, {{QStringLiteral("LP"), 30},
                                              {QStringLiteral("Lekarz"), 125},
                                              {QStringLiteral("ICD 10"), 40},
                                              {QStringLiteral("PESEL"), 70},
                                              {QStringLiteral("Pacjent"), 125},
                                              {QStringLiteral("Pierwsza wizyta"), 60},
                                              {QStringLiteral("Ostatnia wizyta"), 60},
                                              {QStringLiteral("Liczba wizyt"), 40},
                                              {QStringLiteral("Czas [m-c]"), 35},
                                              {QStringLiteral("Lecz. zak."), 35}});
    // Each patient's rows go into the table as they are gathered: over years of an office's visits they run to
    // millions, which would otherwise be held a second time. A failed query leaves the rows before it; with
    // none, the header row alone.
    TekstyStanowisk stanowiska;
    int lp = 0;
    ZbierzCzasLeczenia(z, [&](const RaportWizytLista& pacjenta) {
        for (const RaportWizytItem& r : pacjenta.Wiersze()) {
            const CzasLeczenia c = CzasLeczeniaWiersza(r, dzisiaj);
            const int w = DodajWierszZestawienia(t);
            int k = 0;
            const auto komorka = [&](const QString& tekst, int akapit) {
                TFormCreateWydruk::DodajTekst(Miejsce(t, w, k++), tekst, 3, akapit);
            };
            komorka(QString::number(++lp), 3);
            komorka(stanowiska.Tekst(r.idStanowiska).tekst, 0);
            komorka(r.klucz, 0);
            komorka(r.tekst2, 3);
            komorka(r.tekst1, 0);
            komorka(TekstDniaListy(r.pierwsza), 3);
            komorka(TekstDniaListy(r.ostatnia), 3);
            komorka(QString::number(r.liczba), 1);
            komorka(QString::number(c.Miesiace), 1);
            komorka(c.Zakonczone ? QStringLiteral("TAK") : QStringLiteral("NIE"), 1);
        }
        return true;
    });
    WygladTabeliZestawienia(t, 0);
    edycja.endEditBlock();
    TFormCreateWydruk::Formatuj(forma.RichViewEdit1, forma.SzerokoscTekstu());
}

bool PrzygotujZestawienieCzasuLeczenia(const ZadanieZestawienia& z, OdbiorcaLiniiCSV& linie, const QDate& dzisiaj)
{
    if (!linie.Dodaj(LiniaCSV()
                         .Wartosc(QStringLiteral("LP"))
                         .Wartosc(QStringLiteral("Stanowisko"))
                         .Wartosc(QStringLiteral("Rozpoznanie"))
                         .Wartosc(QStringLiteral("PESEL"))
                         .Wartosc(QStringLiteral("Pacjent"))
                         .Wartosc(QStringLiteral("Opis"))
                         .Wartosc(QStringLiteral("Telefon"))
                         .Wartosc(QStringLiteral("Data Od"))
                         .Wartosc(QStringLiteral("Data Do"))
                         .Wartosc(QStringLiteral("Liczba Wizyt"))
                         .Wartosc(QStringLiteral("Czas Leczenia"))
                         .Wartosc(QStringLiteral("Zakończone"))
                         .Linia()))
        return false;
    // The cells every line of a patient or a station repeats are made once.
    TekstyStanowisk stanowiska;
    int lp = 0;
    LiniaCSV l;
    return ZbierzCzasLeczenia(z, [&](const RaportWizytLista& pacjenta) {
        const RaportWizytItem& p = pacjenta.Pozycja(0);
        const QString pesel = LiniaCSV::KomorkaTekstu(p.tekst2), nazwa = LiniaCSV::KomorkaTekstu(p.tekst1),
                      opis = LiniaCSV::KomorkaTekstu(p.tekst3), telefon = LiniaCSV::KomorkaTekstu(p.tekst4);
        for (const RaportWizytItem& r : pacjenta.Wiersze()) {
            const CzasLeczenia c = CzasLeczeniaWiersza(r, dzisiaj);
            l.Nowa()
                .Liczba(++lp)
                .Gotowa(stanowiska.Tekst(r.idStanowiska).komorka)
                .Tekst(r.klucz)
                .Gotowa(pesel)
                .Gotowa(nazwa)
                .Gotowa(opis)
                .Gotowa(telefon);
            DodajDzien(l, r.pierwsza);
            DodajDzien(l, r.ostatnia);
            l.Liczba(r.liczba).Liczba(c.Miesiace).Wartosc(c.Zakonczone ? QLatin1String("TAK") : QLatin1String("NIE"));
            if (!linie.Dodaj(l.Linia()))
                return false;
        }
        return true;
    });
}

}  // namespace mir::statystyki
