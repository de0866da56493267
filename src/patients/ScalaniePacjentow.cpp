/*
 * Merges patient cards that share a PESEL, removes imported patients and copies documents tied to
 * no visit into a folder of their own. For a merge, InniPacjenciOPeselu lists the other cards and
 * ScalPacjentow moves their references to the target card, then deletes them, with one transaction
 * for each card. The list may be stale by then, so each transaction reads both cards again. The
 * document copies go through BezpiecznaCzescNazwy for their names and KopiujWylacznie for their
 * content.
 */
#include "patients/ScalaniePacjentow.h"

#include "data/db/DbConnection.h"
#include "data/util/Pliki.h"
#include "data/db/TADOQuery.h"
#include "shell/Foldery.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>

// Fills `inni` with the other cards in key order, leaving out the target itself. After a false
// result the list may hold only some of the rows, so check the result before using it.
bool InniPacjenciOPeselu(mir::DbConnection& db, const QString& pesel, int idCelu, QList<int>& inni, QString* blad)
{
    inni.clear();
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select IDKARTY from kartoteka where PESEL = ? and IDKARTY <> ? order by IDKARTY"));
        q.SetParams({pesel, idCelu});
        q.Open();
        for (; !q.Eof(); q.Next())
            inni << q.Fields(0).AsInteger();
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

namespace {

/// One reference to a patient that the merge moves; `komunikat` empty for the loyalty tables, whose failure
/// has no message of its own but still keeps the patient (deleting it would take its cards along).
struct Odniesienie {
    // The marks take the target's id first and the old card's id last, with the name between them
    // when `zNazwa` is set.
    const char* sql;
    const char* komunikat;
    bool zNazwa;  ///< the reservation's subject takes the target's name
};

// Each table that refers to a patient and has to survive a merge needs a line here, because the
// card is deleted once these updates succeed. Both reservation tables share one message.
const Odniesienie kOdniesienia[] = {
    {"update WIZYTY set IDKARTYWIZYTY = ? where IDKARTYWIZYTY = ?", "Wizyty", false},
    {"update wyniki set IDPAC = ? where IDPAC = ?", "Wyniki badań", false},
    {"update karty set ID_PAC_KAR = ? where ID_PAC_KAR = ?", "", false},
    {"update karty_trans set ID_KT_PAC = ? where ID_KT_PAC = ?", "", false},
    {"update procedury set idpac_proc = ? where idpac_proc = ?", "Procedury", false},
    {"update zwolnienia set idpac = ? where idpac = ?", "Zwolnienia", false},
    {"update schedules set id_pacjenta = ?, SUBJECT = ? where id_pacjenta = ?", "Rezerwacje", true},
    {"update rez_grupa set IDPAC_K = ? where IDPAC_K = ?", "Rezerwacje", false},
};

/// The reservation subject holds at most 50 characters.
constexpr int kDlugoscTematu = 50;

}  // namespace

// Merges each card of `inni` into `idCelu`, one transaction a card, so cards merged before a
// failure stay merged. A database error or a changed target ends the run, while a changed source
// card is only skipped. `pokaz` gets the messages for each card after its transaction block has
// ended. An empty `pesel` leaves out the check that the target still has the expected number.
WynikScalania ScalPacjentow(mir::DbConnection& db, int idCelu, const QString& nazwaCelu, const QList<int>& inni,
                            const std::function<void(const QString&)>& pokaz, const QString& pesel)
{
    WynikScalania w;
    bool udane = true;
    bool pominiete = false;
    for (int inny : inni) {
        QStringList komunikaty;
        // Starts afresh for each card; since a failure ends the loop, the value after the loop
        // speaks for the whole run. `pominiete` is never reset, because the loop goes on after a
        // skip.
        udane = true;
        bool przerwij = false;
        {
            mir::DbTransaction t(db);
            if (!t.Started()) {
                udane = false;
                komunikaty << QStringLiteral("Wystąpił błąd podczas usuwania pacjenta z bazy danych");
            } else {
                // Both cards as they are now, under the write lock: another station may have merged them the
                // other way, deleted one or changed its number since the list was read.
                bool ok = false, okInny = false;
                // With coalesce a card without a number gives an empty text, so a null result can
                // only mean that the card is gone.
                const QString sql = QStringLiteral("select coalesce(PESEL, '') from kartoteka where IDKARTY = ?");
                const QVariant peselCelu = db.Scalar(sql, {idCelu}, &ok);
                const QVariant peselInnego = db.Scalar(sql, {inny}, &okInny);
                ok = ok && okInny;
                const bool jestCel = !peselCelu.isNull();
                const bool tenSamPesel = pesel.isEmpty() || peselCelu.toString() == pesel;
                // The source card is compared with the target's number as just read, not with the
                // `pesel` argument, so this holds when the argument is empty too.
                const bool jestInny = !peselInnego.isNull() && peselInnego.toString() == peselCelu.toString();
                if (!ok) {
                    udane = false;
                    komunikaty << QStringLiteral("Wystąpił błąd podczas usuwania pacjenta z bazy danych");
                } else if (!jestCel || !tenSamPesel) {
                    // A missing or changed target would spoil every later merge as well, so the
                    // whole run stops here and not just this card.
                    udane = false;
                    w.ZmianyObok = true;
                    przerwij = true;
                    komunikaty << (jestCel ? QStringLiteral("Numer PESEL wybranego pacjenta został w międzyczasie "
                                                            "zmieniony na innym stanowisku.")
                                           : QStringLiteral("Wybrany pacjent został w międzyczasie usunięty lub scalony "
                                                            "z inną kartą na innym stanowisku."))
                                      + QStringLiteral(" Scalanie przerwano. Odśwież listę pacjentów i sprawdź dane.");
                } else if (!jestInny) {
                    // `udane` stays true, so the next card still gets its turn, but Wszyscy will
                    // be false at the end.
                    pominiete = true;
                    w.ZmianyObok = true;
                    komunikaty << QStringLiteral("Karta pacjenta o ID ") + QString::number(inny)
                                      + QStringLiteral(" została w międzyczasie usunięta, scalona lub zmieniona na "
                                                       "innym stanowisku i nie została scalona.");
                } else {
                    // The loop goes on after a failed update so that the user learns of all
                    // failing tables at once; `udane` then blocks the delete and the commit.
                    for (const Odniesienie& o : kOdniesienia) {
                        // The order of the values must match the marks in the statement. The name
                        // is cut to kDlugoscTematu, so a 60-character name keeps its first 50.
                        const QVariantList p = o.zNazwa
                                                   ? QVariantList{idCelu, nazwaCelu.left(kDlugoscTematu), inny}
                                                   : QVariantList{idCelu, inny};
                        if (db.Exec(QString::fromLatin1(o.sql), p))
                            continue;
                        udane = false;
                        if (*o.komunikat)
                            komunikaty << QStringLiteral("Wystąpił błąd podczas zmiany danych w tabeli: ")
                                              + QString::fromUtf8(o.komunikat);
                    }
                    if (udane) {
                        // The card is deleted only after its references have moved. Commit is
                        // tried only when the delete worked, and the card counts as merged only
                        // when both did.
                        if (db.Exec(QStringLiteral("delete from kartoteka where IDKARTY = ?"), {inny}) && t.Commit()) {
                            ++w.Scalonych;
                        } else {
                            udane = false;
                            komunikaty << QStringLiteral("Wystąpił błąd podczas usuwania pacjenta z bazy danych");
                        }
                    } else {
                        komunikaty << QStringLiteral("Z powodu błędów Pacjent nie został usunięty. Sprawdź "
                                                     "odpowiednie wpisy i ponów operację!");
                    }
                }
            }
        }
        // Shown once the transaction is over: a message waiting for the user must not hold the write lock.
        for (const QString& k : komunikaty)
            pokaz(k);
        if (!udane || przerwij)
            break;
    }
    // True only when no card failed and none was skipped; an empty `inni` gives true as well.
    w.Wszyscy = udane && !pominiete;
    return w;
}

// Returns -1 when the query fails, so that an error is not taken for zero imported patients.
int LiczbaZaimportowanychPacjentow(mir::DbConnection& db)
{
    bool ok = false;
    const QVariant v = db.Scalar(QStringLiteral("select count(*) from kartoteka where KARTA_STAN_B = 1"), {}, &ok);
    return ok ? v.toInt() : -1;
}

// Deletes the cards with KARTA_STAN_B = 1 and their dependent rows in one transaction. Each
// statement finds its rows through those cards, so the cards themselves must go last, and
// karty_trans must go before karty, which it is looked up through. Reservations are kept and get
// the patient id -100 instead. The first failing statement returns before Commit.
bool UsunZaimportowanychPacjentow(mir::DbConnection& db, QString* blad)
{
    mir::DbTransaction t(db);
    if (!t.Started()) {
        if (blad)
            *blad = db.LastError();
        return false;
    }
    // Children first: the visits' rows while the visits still say whose they are. The write lock is held
    // from the start, so the set of imported patients is the same for every statement.
    static const char* const kPolecenia[] = {
        "delete from procedury where ID_PROC_WIZYTA in (select IDWIZYTY from wizyty where IDKARTYWIZYTY in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1)) or IDPAC_PROC in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from zwolnienia where ID_ZW_WIZYTA in (select IDWIZYTY from wizyty where IDKARTYWIZYTY in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1)) or IDPAC in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from zdjecia where IDWIZYTYZDJECIA in (select IDWIZYTY from wizyty where IDKARTYWIZYTY in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1))",
        "delete from wyniki where IDPAC in (select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from wizyty where IDKARTYWIZYTY in (select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from karty_trans where ID_KT_PAC in (select IDKARTY from kartoteka where KARTA_STAN_B = 1) or "
        "ID_KT_KARTY in (select id_karty from karty where ID_PAC_KAR in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1))",
        "delete from karty where ID_PAC_KAR in (select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from rez_grupa where IDPAC_K in (select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "update Schedules set ID_PACJENTA = -100 where ID_PACJENTA in "
        "(select IDKARTY from kartoteka where KARTA_STAN_B = 1)",
        "delete from kartoteka where KARTA_STAN_B = 1",
    };
    for (const char* sql : kPolecenia)
        if (!db.Exec(QString::fromLatin1(sql), blad))
            return false;
    return t.Commit(blad);
}

// Makes a text usable as part of a file name: letters of any alphabet, digits, "-" and "." stay,
// and every other character, path separators and blanks included, becomes "_". "Nowak/Jan 1.pdf"
// gives "Nowak_Jan_1.pdf".
QString BezpiecznaCzescNazwy(const QString& tekst)
{
    QString wynik;
    wynik.reserve(tekst.size());
    for (const QChar c : tekst)
        wynik += (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')) ? c : QLatin1Char('_');
    return wynik;
}

namespace {

/// Copies `zrodlo` into a new file `cel` created exclusively with mode 0600; an existing `cel` (or a link
/// there) is left alone. A partial copy is removed.
bool KopiujWylacznie(const QString& zrodlo, const QString& cel)
{
    // Opened before the target is created, so an unreadable source leaves no empty file behind.
    QFile wejscie(zrodlo);
    if (!wejscie.open(QIODevice::ReadOnly))
        return false;
    const QByteArray sciezka = QFile::encodeName(cel);
    // O_EXCL makes the call fail when the name is taken. From here on `cel` is a file made by this
    // call, which is why the removal below can't hit an older one.
    const int fd = ::open(sciezka.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    QFile wyjscie;
    // With AutoCloseHandle a successful open hands the descriptor to `wyjscie`, which then closes
    // it.
    bool ok = wyjscie.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (ok && !wejscie.atEnd()) {
        const QByteArray porcja = wejscie.read(1 << 16);
        // Copies up to 65536 bytes at a time. An empty read before the end of the source counts as
        // an error and so does a short write; an empty source skips the loop and gives an empty
        // copy.
        ok = !porcja.isEmpty() && wyjscie.write(porcja) == porcja.size();
    }
    // flush first passes Qt's buffer to the system; fsync can only force to disk what has arrived
    // there.
    ok = ok && wyjscie.flush();
    if (ok)
        ok = ::fsync(wyjscie.handle()) == 0;
    // If open failed, `wyjscie` never took the descriptor over, so it has to be closed by hand.
    if (wyjscie.isOpen())
        wyjscie.close();
    else
        ::close(fd);
    if (!ok)
        QFile::remove(cel);
    return ok;
}

}  // namespace

// Returns the number of files copied in this run. A failed query, an empty data folder path or a
// folder that can't be made gives 0, the same as having nothing to copy. A document whose target
// name already exists is not copied or counted, so a repeated run leaves earlier copies as they
// are.
int KopiujNiepowiazaneDokumenty(mir::DbConnection& db, const QString& folderDanych)
{
    struct Dokument {
        QString Pesel, Nazwisko, Imie, Wartosc;
    };
    QList<Dokument> dokumenty;
    try {
        mir::TADOQuery q(&db);
        q.SetSQL(QStringLiteral("select PESEL, NAZWISKO, IMIE, wartosc from wyniki, KARTOTEKA where IDPAC = IDKARTY "
                                "and typ = 4 and ID_WYNIK_WIZYTA = -1"));
        q.Open();
        for (; !q.Eof(); q.Next())
            dokumenty.append({q.Fields(0).AsString(), q.Fields(1).AsString(), q.Fields(2).AsString(),
                              q.Fields(3).AsString()});
    } catch (const std::exception&) {
        return 0;
    }
    if (dokumenty.isEmpty() || folderDanych.isEmpty())
        return 0;
    const QString folder = QDir(folderDanych).filePath(QStringLiteral("dokumentacja/incorect"));
    if (!mir::UtworzFolder(folder))
        return 0;
    // The file names will carry the patient's number and name, so only the owner may list the
    // folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    int skopiowanych = 0;
    for (const Dokument& d : dokumenty) {
        const QString zrodlo = PelnaSciezkaZalacznika(d.Wartosc, 2, folderDanych);
        // A row whose file is missing is passed over, and the others are still copied.
        if (zrodlo.isEmpty() || !QFileInfo(zrodlo).isFile())
            continue;
        // A stored Windows path needs "/" before QFileInfo can find its last part on Linux:
        // "skany\wynik 1.pdf" gives "wynik 1.pdf", which then becomes "wynik_1.pdf".
        QString wartosc = d.Wartosc;
        wartosc.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Each part is cleaned on its own and joined by "_", so no stored value can add a folder
        // level to the target path.
        const QString nazwa = BezpiecznaCzescNazwy(d.Pesel) + QLatin1Char('_') + BezpiecznaCzescNazwy(d.Nazwisko)
                              + QLatin1Char('_') + BezpiecznaCzescNazwy(d.Imie) + QLatin1Char('_')
                              + BezpiecznaCzescNazwy(QFileInfo(wartosc).fileName());
        if (KopiujWylacznie(zrodlo, QDir(folder).filePath(nazwa)))
            ++skopiowanych;
    }
    return skopiowanych;
}
