/*
 * Holds the visit rules that work on plain values: status label, time lock, patient header and the
 * start values of a new visit. Only UsunWizyteZPowiazaniami touches the database. The lock runs in
 * steps: WizytaZablokowana turns the stored wall-clock time into a moment with
 * ChwilaZCzasuSciennego and hands it with the current time to BlokadaDwochGodzin.
 */
#include "patients/PanelWizyt.h"

#include "data/db/DbConnection.h"
#include "data/util/Daty.h"
#include "data/widgets/EtykietaHtml.h"
#include "data/slowniki/SzablonyOpisow.h"

StatusWizyty TekstStatusuWizyty(int zmStatus, const QString& typZdarzenia, const QDate& dataWizyty)
{
    // Set before the switch so that an unknown code still shows its number: 7 gives "Status: [?] -
    // kod: 7".
    StatusWizyty s{QStringLiteral("Status: [?] - kod: ") + QString::number(zmStatus), StatusWizyty::TekstOkna};
    switch (zmStatus) {
    case 3:
        s = {QStringLiteral("Status P1: [Do usunięcia]"), StatusWizyty::TekstOkna};
        break;
    case 10:
        s = {QStringLiteral("Status P1: [Usunięta]"), StatusWizyty::Czerwony};
        break;
    case 0:
        s = {QStringLiteral("Status P1: [Nowa - do wysłania]"), StatusWizyty::TekstOkna};
        break;
    case 2:
        s = {QStringLiteral("Status P1: [Zmodyfikowana - do aktualizacji]"), StatusWizyty::TekstOkna};
        break;
    case 1:
        s = {QStringLiteral("Status P1: [Wysłana]"), StatusWizyty::Zielony};
        break;
    case 100:
        s = {QStringLiteral("Status P1: [Archiwum - zbyt odległa w czasie]"), StatusWizyty::Zielony};
        break;
    case 20:
    case 22:
    case 23:
        // Claimed by a station's send; left so when the platform's answer never came.
        s = {QStringLiteral("Status P1: [Wysyłana lub wynik nieznany - sprawdź w P1]"), StatusWizyty::TekstOkna};
        break;
    default:
        break;
    }
    // This check and the date check below replace the text only; the colour chosen by the switch
    // stays. The date comes last and wins: a visit of 30-06-2021 with status 1 shows the date text
    // in green.
    if (zmStatus == 0 && typZdarzenia.contains(QStringLiteral("nie dotyczy")))
        s.tekst = QStringLiteral("Status P1: [Typ zdarzenia - nie dotyczy]");
    if (dataWizyty.isValid() && dataWizyty < QDate(2021, 7, 1))
        s.tekst = QStringLiteral("Status P1: [Wizyta sprzed 1-07-2021 r.]");
    return s;
}

bool RowneDaty(const QDateTime& a, const QDateTime& b)
{
    // Comparing the parts avoids QDateTime's own ==, which compares moments and would call equal
    // clock readings in two time zones different.
    return a.date() == b.date() && a.time() == b.time();
}

QDateTime ChwilaZCzasuSciennego(const QDateTime& scienny)
{
    if (!scienny.isValid())
        return {};
    // Keeps the digits and changes only their meaning to local time; a conversion such as
    // toLocalTime would shift the hour.
    return QDateTime(scienny.date(), scienny.time(), Qt::LocalTime);
}

bool BlokadaDwochGodzin(bool wlaczona, const QDateTime& wprowadzono, const QDateTime& teraz)
{
    if (!wlaczona || !wprowadzono.isValid() || !teraz.isValid())
        return false;
    const qint64 sekundy = wprowadzono.secsTo(teraz);  // both taken as moments, whatever their specs
    // Whole hours by integer division: 7199 seconds give 1 and no lock, 7200 give 2 and lock. An
    // entry time in the future never locks.
    return sekundy > 0 && sekundy / 3600 >= 2;
}

bool WizytaZablokowana(bool wlaczona, const QDateTime& wprowadzonoScienny)
{
    return BlokadaDwochGodzin(wlaczona, ChwilaZCzasuSciennego(wprowadzonoScienny), QDateTime::currentDateTime());
}

bool UsunWizyteZPowiazaniami(mir::DbConnection& db, int idWizyty, QString* blad)
{
    mir::DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return false;
    }
    const QVariantList id{idWizyty};
    // The dependent rows go before the visit they point to. A failed statement returns before
    // Commit is reached, so nothing is confirmed in part.
    for (const char* sql : {"delete from zdjecia where idwizytyzdjecia = ?", "delete from zwolnienia where id_zw_wizyta = ?",
                            "delete from procedury where id_proc_wizyta = ?", "delete from wizyty where IDWIZYTY = ?"})
        if (!db.Exec(QString::fromLatin1(sql), id, blad))
            return false;
    return t.Commit(blad);
}

QString TekstBleduZapisu(const QString& blad)
{
    return QStringLiteral("Wystąpił błąd w zapisie danych.\nSprawdź poprawności danych na formularzu i ponownie "
                          "wykonaj funkcję.\r\n\r\nBłąd:\r\n")
           + blad;
}

QString NazwaWNaglowkuWizyty(const QString& nazwiskoImie, const QString& dataUrodzenia, const QDate& naDzien)
{
    QDate urodzenie;
    // Without a readable birth date there is no age to add, so the name stands alone.
    if (!ParsujDate(dataUrodzenia, urodzenie) || !urodzenie.isValid())
        return nazwiskoImie;
    return nazwiskoImie + OpisWieku(urodzenie, false, true, naDzien, false);
}

QString NaglowekPacjentaWizyty(const QString& nazwa, const QString& pesel, const QString& adres,
                               const QString& telefon, const QString& email)
{
    return QStringLiteral("<B><FONT size=\"11\">") + TekstHtml(nazwa) + QStringLiteral(" <IND x=\"400\">PESEL: ")
           + TekstHtml(pesel) + QStringLiteral("</FONT></B><BR>adres: ") + TekstHtml(adres)
           + QStringLiteral("<BR>tel: ") + TekstHtml(telefon) + QStringLiteral(", e-mail: ") + TekstHtml(email);
}

PoczatekWizyty PoczatekNowejWizyty(int tag, const SzablonOpisu& szablon, const QString& notatkiRezerwacji,
                                   int cenaRezerwacji, const QStringList& domyslneNazwy)
{
    PoczatekWizyty p;
    p.nazwa = notatkiRezerwacji.isEmpty() ? szablon.NAZWA_WIZYTY : notatkiRezerwacji;
    p.kwotaZl = szablon.KWOTA;
    p.kwotaGr = szablon.KWOTA_GR;
    // The reservation's price is in whole zloty, so the template's grosze must go too: template
    // 120.50 with reservation 100 gives 100.00.
    if (cenaRezerwacji > 0) {
        p.kwotaZl = cenaRezerwacji;
        p.kwotaGr = 0;
    }
    // A tag of -3 means kind 3; zero or a positive tag gives kind 1.
    p.rodzaj = tag < 0 ? -tag : 1;
    if (p.nazwa.isEmpty()) {
        // Translates the form kind into the number n of its default name: kind 3 gives n = 4, read
        // at index 3. Any kind not listed gives 0 and the name stays empty, and value() returns an
        // empty text when the list is too short.
        const int n = p.rodzaj == 2 ? 3 : p.rodzaj == 3 ? 4 : p.rodzaj == 4 ? 2 : p.rodzaj == 5 ? 5 : 0;
        if (n)
            p.nazwa = domyslneNazwy.value(n - 1);
    }
    return p;
}
