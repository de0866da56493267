/*
 * Prepares what the visit printouts need: text lines, the filled slots of a visit description, the
 * patient block of a prescription, the query for a patient card and the picture files that exist
 * on disk. Apart from the picture search, which reads the database, the functions work only on
 * their arguments. Today's date is passed in by the caller, so the same input gives the same age
 * text.
 */
#include "patients/WydrukiWizyty.h"

#include "data/util/DataCzas.h"
#include "data/util/Daty.h"
#include "data/db/DbConnection.h"
#include "data/util/Pesel.h"
#include "data/util/Pliki.h"
#include "data/db/TADOQuery.h"
#include "patients/NarzedziaObrazow.h"
#include "patients/ZdjeciaWizyt.h"

#include <QtCore/QFileInfo>

#include <exception>

namespace {

const QString kWciecie(19, QLatin1Char(' '));

QString DataDnia(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

}  // namespace

// The age is described as of `naDzien`, the visit's day in DaneOpisu. Without a readable birth
// date the name is returned alone.
QString NazwiskoIWiek(const QString& nazwiskoImie, const QString& dataUrodzenia, const QDate& naDzien,
                      const QDate& dzisiaj)
{
    QDate urodzenie;
    if (!ParsujDate(dataUrodzenia, urodzenie) || !urodzenie.isValid())
        return nazwiskoImie;
    return nazwiskoImie + OpisWieku(urodzenie, false, false, naDzien, false, dzisiaj);
}

QStringList LinieTekstu(const QString& tekst)
{
    if (tekst.isEmpty())
        return {};
    QString t = tekst;
    // CR LF pairs must be replaced before single CRs, or each pair would become two line breaks.
    // "a\r\nb\r" ends as the two lines "a" and "b".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList linie = t.split(QLatin1Char('\n'));
    // A text ending in a line break has no empty last line, as a memo shows it.
    if (linie.size() > 1 && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

// Fills one structure for two documents: the visit description, or the recommendations when
// `zalecenia` is true. Slots that are not wanted are left as they were created.
DaneOpisuWizyty DaneOpisu(const PacjentWydruku& p, const WizytaWydruku& w, const UstawieniaOpisuWizyty& u,
                          bool zalecenia, const QDate& dzisiaj)
{
    DaneOpisuWizyty d;
    d.TypWizyty = w.TypWizyty;
    d.ListaOpis = LinieTekstu(w.Opis);
    d.ListaZalecenia = LinieTekstu(w.Zalecenia);
    // Recommendations carry the diagnoses only if the setting asks for them; the visit description
    // has them in any case.
    if (!zalecenia || u.ZaleceniaDodajRozpoznania) {
        d.DaneWizyty[SlotRozpoznanie] = w.Rozpoznanie;
        d.DaneWizyty[SlotRozpoznaniaUser] = w.RozpoznaniaUser;
    }
    if (!zalecenia) {
        d.DaneWizyty[SlotNazwaWizyty] = w.NazwaWizyty;
        d.DaneWizyty[SlotKodProcedury] = w.KodProcedury;
        if (u.PokazPole1) {
            d.NazwaPola1 = u.NazwaPole1;
            d.WartoscPola1 = w.Pole1;
        }
    }
    d.DaneWizyty[SlotPacjent] = NazwiskoIWiek(p.NazwiskoImie, p.DataUrodzenia, w.DataWizyty, dzisiaj);
    d.DaneWizyty[SlotDataWizyty] = QStringLiteral("Data wizyty: ") + DataDnia(w.DataWizyty);
    if (u.PokazNumerKarty)
        d.DaneWizyty[SlotKarta] = QStringLiteral("Karta: ") + p.Karta;
    if (u.PokazPesel)
        d.DaneWizyty[SlotPesel] = QStringLiteral("PESEL: ") + p.Pesel;
    if (u.PokazPlec) {
        // The sex is derived from the PESEL, so without a usable number the slot stays unset
        // rather than printing a bare label.
        const QString plec = PlecZPesel(p.Pesel, false);
        if (!plec.isEmpty())
            d.DaneWizyty[SlotPlec] = QStringLiteral("Płeć: ") + plec;
    }
    if (u.PokazAdres)
        d.DaneWizyty[SlotAdres] = p.AdresPelny;
    if (u.PokazTelefon && !p.Telefon.isEmpty())
        d.DaneWizyty[SlotTelefon] = QStringLiteral("Telefon: ") + p.Telefon;
    d.SzerokoscZdjec = u.SzerokoscZdjecia;
    d.ZeZdjeciami = !zalecenia && u.DrukujZdjecia;
    d.EtykietaDokumentacji = zalecenia ? QStringLiteral("Zalecenia") : QStringLiteral("Opis wizyty");
    d.RodzajDokumentu = zalecenia ? 2 : 1;
    return d;
}

QStringList LinieStopkiWydruku(const QString& stopkaStanowiska, const QStringList& stopkaUzytkownika)
{
    // A station footer of blanks alone counts as missing, and the user's own footer is used.
    if (stopkaStanowiska.trimmed().isEmpty())
        return stopkaUzytkownika;
    return LinieTekstu(stopkaStanowiska);
}

QString BlokPacjentaRecepty(const PacjentWydruku& p, bool napisPesel, bool wersjaIrlandzka, const QDate& dzisiaj)
{
    const QString ulica = (p.Ulica + QLatin1Char(' ') + p.UlicaNumer).trimmed();
    if (wersjaIrlandzka)
        return QStringLiteral("Name and Surname:\n") + p.NazwiskoImie + QStringLiteral("\nAddress:\n") + p.KodIMiasto +
               QLatin1Char('\n') + ulica + QStringLiteral("\nP.P.S. No. ") + p.Pesel + QStringLiteral("\nD.O.B. ") +
               p.DataUrodzenia;

    QString blok = p.NazwiskoImie + QLatin1Char('\n') + p.KodIMiasto + QLatin1Char('\n') + ulica;
    if (p.Pesel.isEmpty()) {
        // A date field left blank may still hold its separators, so dashes are ignored when
        // testing for emptiness: "  -  -    " prints no birth date.
        if (!QString(p.DataUrodzenia).replace(QLatin1Char('-'), QLatin1Char(' ')).trimmed().isEmpty())
            blok += QLatin1Char('\n') + kWciecie + QStringLiteral("data ur. ") + p.DataUrodzenia;
        // Without a PESEL the patient is identified by a document instead; a type below 1 selects
        // the ordinary one.
        blok += QLatin1Char('\n') + kWciecie + (p.InnyDokumentTyp < 1 ? p.Dokument : p.InnyDokumentNumer);
    } else if (napisPesel) {
        blok += QStringLiteral("\n\nPESEL ") + p.Pesel;
    } else {
        blok += QStringLiteral("\n\n") + kWciecie + p.Pesel;
    }
    QDate urodzenie;
    // The age follows on the last line of the block, whichever identifier was printed there.
    if (ParsujDate(p.DataUrodzenia, urodzenie) && urodzenie.isValid())
        blok += QLatin1Char(' ') + OpisWieku(urodzenie, true, false, dzisiaj, false, dzisiaj);
    return blok;
}

QString OkresKartyPacjenta(const QDate& od, const QDate& do_)
{
    if (od.isValid() && do_.isValid())
        return DataDnia(od) + QStringLiteral("  - ") + DataDnia(do_);
    if (od.isValid())
        return QStringLiteral("od ") + DataDnia(od);
    if (do_.isValid())
        return QStringLiteral("do ") + DataDnia(do_);
    return QString();
}

// Each `?` added to the text gets its value in the same step, so the placeholders and Parametry
// stay in the same order. An invalid date leaves that side of the period open.
ZapytanieWizytKarty ZapytanieKartyPacjenta(int idKarty, const QDate& od, const QDate& do_, const QString& filtrGrupy,
                                          bool rosnaco)
{
    ZapytanieWizytKarty z;
    z.Sql = QStringLiteral("select * from wizyty where idkartywizyty = ?");
    z.Parametry << idKarty;
    if (od.isValid()) {
        z.Sql += QStringLiteral(" and datawizyty >= ?");
        z.Parametry << mir::DataNaIsoDzien(od);
    }
    if (do_.isValid()) {
        // The whole end day, also for a visit stored with a time of day.
        z.Sql += QStringLiteral(" and datawizyty < ?");
        // For an end date of 31 May the limit is before 1 June, so a visit on 31 May at 15:30 is
        // included.
        z.Parametry << mir::DataNaIsoDzien(do_.addDays(1));
    }
    // Appended as it stands and without parameters, so it must begin with its own " and" and
    // contain no placeholders.
    z.Sql += filtrGrupy;
    z.Sql += rosnaco ? QStringLiteral(" order by DATAWIZYTY asc") : QStringLiteral(" order by DATAWIZYTY desc");
    return z;
}

// Appends to `wynik` without clearing it. Entries read before a failed look-up are still added, so
// false can come with a partial list.
bool PlikiZdjecWizyt(mir::DbConnection& db, int idPacjenta, int idWizyty, bool wszystkie, QList<PlikWizyty>& wynik,
                     const QString& folderDanych)
{
    QList<WpisZdjecia> wpisy;
    const bool ok = WpisyZdjecWizyt(db, idPacjenta, idWizyty, wszystkie, wpisy);
    for (const WpisZdjecia& w : wpisy) {
        const QString sciezka = folderDanych.isEmpty() ? PelnaSciezkaZalacznika(w.Sciezka, 1)
                                                       : PelnaSciezkaZalacznika(w.Sciezka, 1, folderDanych);
        // Entries without a path, links and anything that is not an existing regular file are
        // passed over silently and do not change the result.
        if (sciezka.isEmpty() || mir::CzyLink(sciezka) || !QFileInfo(sciezka).isFile())
            continue;
        PlikWizyty p;
        p.DataWizyty = w.DataWizyty;
        p.Nazwa = w.Nazwa;
        p.Sciezka = sciezka;
        p.IdWizyty = w.IdWizyty;
        wynik.append(p);
    }
    return ok;
}
