#include "patients/KartyLojalnosciowe.h"

#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/util/Teksty.h"

#include <QtCore/QDateTime>
#include <QtCore/QVariant>

#include <algorithm>
#include <exception>
#include <limits>

namespace karty {

namespace {

int WZakresie(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Blad(QString* blad, const QString& tekst)
{
    if (blad)
        *blad = tekst;
}

}  // namespace

bool TypDodaje(int typ) { return typ < 1000; }

QString EtykietaTypu(int typ)
{
    switch (typ) {
    case UstawienieSalda:
        return QStringLiteral("Ustawienie salda");
    case NaliczenieWizyta:
        return QStringLiteral("Naliczenie [wizyta]");
    case NaliczenieBonus:
        return QStringLiteral("Naliczenie [bonus]");
    case NaliczeniePremia:
        return QStringLiteral("Naliczenie [premia]");
    case NaliczenieKorekta:
        return QStringLiteral("Naliczenie [korekta]");
    case OdjecieNagroda:
        return QStringLiteral("Odjęcie [odebranie nagrody]");
    case OdjecieWizyta:
        return QStringLiteral("Odjęcie [wizyta]");
    case OdjecieAbsencja:
        return QStringLiteral("Odjęcie [absencja na wizycie]");
    case OdjecieKorekta:
        return QStringLiteral("Odjęcie [korekta]");
    default:
        return QStringLiteral("? [") + QString::number(typ) + QLatin1Char(']');
    }
}

QList<int> TypyDialogu(bool dodawanie)
{
    if (dodawanie)
        return {UstawienieSalda, NaliczenieWizyta, NaliczenieBonus, NaliczeniePremia, NaliczenieKorekta};
    return {OdjecieNagroda, OdjecieWizyta, OdjecieAbsencja, OdjecieKorekta};
}

int PunktyZeZnakiem(int typ, int punkty) { return TypDodaje(typ) ? punkty : WZakresie(-qint64(punkty)); }

int Saldo(const QList<Transakcja>& transakcje)
{
    qint64 suma = 0;
    for (const Transakcja& t : transakcje)
        suma += PunktyZeZnakiem(t.typ, t.punkty);
    return WZakresie(suma);
}

QString TekstPunktow(int typ, int punkty)
{
    return QString::number(punkty) + (TypDodaje(typ) ? QStringLiteral(" (+)") : QStringLiteral(" (-)"));
}

QString TekstStopki(int saldo, int rabat)
{
    return QStringLiteral("<P align=\"center\">Liczba punktów: <B>") + QString::number(saldo)
        + QStringLiteral("   Rabat: <B>") + QString::number(rabat) + QStringLiteral("%</B></P>");
}

QString TekstKursu(int kurs) { return QStringLiteral("1 PLN to ") + QString::number(kurs) + QStringLiteral(" punktów"); }

int LiczbaCalkowita(const QString& tekst) { return WZakresie(mir::CzytajPoczatekLiczby(tekst.trimmed())); }

Ksiegowanie KsiegowanieWizyty(int punktyWizyty)
{
    if (punktyWizyty > 0)
        return {NaliczenieWizyta, punktyWizyty};
    return {OdjecieWizyta, WZakresie(-qint64(punktyWizyty))};
}

bool KsiegujeWizyte(const Transakcja& t, const QString& dataWizytyTekst, int punktyWizyty)
{
    if (t.data.toString(QStringLiteral("dd-MM-yyyy")) != dataWizytyTekst)
        return false;
    return TypDodaje(t.typ) ? t.punkty == punktyWizyty : qint64(t.punkty) == -qint64(punktyWizyty);
}

bool UtworzIndeksNumeruKarty(mir::DbConnection& db, QString* blad)
{
    return db.Exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS karty_numer ON karty(K_NUMER)"), blad);
}

WynikPowiazania PowiazKarte(mir::DbConnection& db, int idPacjenta, const QString& numer, int& idKarty, QString* blad)
{
    idKarty = -1;
    // The write lock comes first: no other station can bind the number between the check and the insert,
    // also where old duplicates keep the unique index from being made.
    mir::DbTransaction t(db);
    if (!t.Started()) {
        Blad(blad, db.LastError());
        return WynikPowiazania::Blad;
    }
    bool ok = false;
    const QVariant istnieje =
        db.Scalar(QStringLiteral("select count(*) from karty where K_NUMER=?"), {numer}, &ok);
    if (!ok) {
        Blad(blad, db.LastError());
        return WynikPowiazania::Blad;
    }
    if (istnieje.toLongLong() > 0)
        return WynikPowiazania::NumerZajety;
    if (!db.Exec(QStringLiteral("insert into karty (ID_PAC_KAR, K_NUMER) values (?, ?)"), {idPacjenta, numer}, blad))
        return WynikPowiazania::Blad;
    const int nowa = int(db.LastInsertId());
    if (!t.Commit(blad))
        return WynikPowiazania::Blad;
    idKarty = nowa;
    return WynikPowiazania::Powiazano;
}

bool ZnajdzKarte(mir::DbConnection& db, const QString& numer, int idKarty, Karta& karta)
{
    karta = Karta();
    const bool poNumerze = !numer.isEmpty();
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT karty.K_NUMER, karty.ID_PAC_KAR, karty.id_karty, karty.K_UWAGI, "
                            "KARTOTEKA.NAZWISKO, KARTOTEKA.IMIE FROM karty LEFT JOIN KARTOTEKA "
                            "ON karty.ID_PAC_KAR = KARTOTEKA.IDKARTY where ")
             + (poNumerze ? QStringLiteral("K_NUMER = ?") : QStringLiteral("id_karty = ?")) + QStringLiteral(" limit 1"));
    q.SetParams({poNumerze ? QVariant(numer) : QVariant(idKarty)});
    try {
        q.Open();
        if (q.IsEmpty())
            return false;
        karta.idKarty = q.FieldByName(QStringLiteral("id_karty")).AsInteger();
        karta.idPacjenta = q.FieldByName(QStringLiteral("ID_PAC_KAR")).IsNull()
            ? -1
            : q.FieldByName(QStringLiteral("ID_PAC_KAR")).AsInteger();
        karta.numer = q.FieldByName(QStringLiteral("K_NUMER")).AsString();
        karta.uwagi = q.FieldByName(QStringLiteral("K_UWAGI")).AsString();
        karta.imie = q.FieldByName(QStringLiteral("IMIE")).AsString();
        karta.nazwisko = q.FieldByName(QStringLiteral("NAZWISKO")).AsString();
    } catch (const std::exception&) {
        karta = Karta();
        return false;
    }
    return true;
}

bool TransakcjeKarty(mir::DbConnection& db, int idKarty, QList<Transakcja>& lista)
{
    lista.clear();
    mir::TADOQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT id_TRANS, KT_TYP, KT_PUNKTY, KT_DATA, KT_UWAGI, KP_PODPIS from karty_trans "
                            "where ID_KT_KARTY = ? order by KT_DATA desc, id_TRANS desc"));
    q.SetParams({idKarty});
    try {
        q.Open();
        for (; !q.Eof(); q.Next()) {
            Transakcja t;
            t.id = q.FieldByName(QStringLiteral("id_TRANS")).AsInteger();
            t.typ = q.FieldByName(QStringLiteral("KT_TYP")).AsInteger();
            t.punkty = q.FieldByName(QStringLiteral("KT_PUNKTY")).AsInteger();
            t.data = q.FieldByName(QStringLiteral("KT_DATA")).AsDateTime().date();
            t.uwagi = q.FieldByName(QStringLiteral("KT_UWAGI")).AsString();
            t.operatorKarty = q.FieldByName(QStringLiteral("KP_PODPIS")).AsString();
            lista << t;
        }
    } catch (const std::exception&) {
        lista.clear();
        return false;
    }
    return true;
}

bool DodajTransakcje(mir::DbConnection& db, int idKarty, int idPacjenta, const Transakcja& t, QString* blad)
{
    return db.Exec(QStringLiteral("insert into karty_trans (ID_KT_KARTY, ID_KT_PAC, KT_TYP, KT_PUNKTY, KT_UWAGI, "
                                  "KT_DATA, KP_PODPIS) values (?, ?, ?, ?, ?, ?, ?)"),
                   {idKarty, idPacjenta, t.typ, t.punkty, t.uwagi, QDateTime(t.data, QTime(0, 0)), t.operatorKarty},
                   blad);
}

bool UsunTransakcje(mir::DbConnection& db, int idTransakcji)
{
    if (!db.Exec(QStringLiteral("delete from karty_trans where id_TRANS=?"), {idTransakcji}))
        return false;
    bool ok = false;
    const QVariant zostal =
        db.Scalar(QStringLiteral("select count(*) from karty_trans where id_TRANS=?"), {idTransakcji}, &ok);
    return ok && zostal.toLongLong() == 0;
}

bool UsunKarte(mir::DbConnection& db, int idKarty)
{
    // The cascade of the foreign key would take the transactions too; they are deleted by name so that a
    // database whose constraint got lost keeps no orphaned points.
    mir::DbTransaction t(db);
    if (!t.Started())
        return false;
    if (!db.Exec(QStringLiteral("delete from karty_trans where ID_KT_KARTY=?"), {idKarty})
        || !db.Exec(QStringLiteral("delete from karty where id_karty=?"), {idKarty}))
        return false;
    if (!t.Commit())
        return false;
    bool ok = false;
    const QVariant zostala = db.Scalar(QStringLiteral("select count(*) from karty where id_karty=?"), {idKarty}, &ok);
    return ok && zostala.toLongLong() == 0;
}

}  // namespace karty
