/*
 * Sets up the program's queries and the two database connections they run on. The constructor
 * gives each query its connection, its SQL and, where one is used, its data source, and
 * UstawPolaStale then fixes the field layouts and display texts. PolaczBaze opens the main
 * database and runs the schema hook, while PolaczZdalna opens or moves the remote connection with
 * the same key. The functions that run caller's SQL go through Wykonaj, which turns exceptions
 * into a plain false.
 */
#include "data/db/MirovelBazaModule.h"

#include "data/util/Daty.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLocale>

using mir::FieldDef;
using mir::TADOQuery;
using mir::TField;
using mir::TFieldType;

// Null means there is no module: the free WykonajSQL functions then return false instead of
// touching a query.
TMirDM* MirDM = nullptr;

namespace {

// Leaves archived cards out; kKartoteka below lists them too.
const QString kPacjenci = QStringLiteral("select * from kartoteka where archiwum=0 order by nazwisko, imie");
const QString kKartoteka = QStringLiteral("select * from kartoteka order by nazwisko, imie");

// A text field given no size gets 20 characters; every other type keeps the size passed, 0 by
// default.
FieldDef Pole(const char* nazwa, TFieldType typ, int rozmiar = 0, bool tylkoOdczyt = false)
{
    if ((typ == TFieldType::String) && rozmiar == 0)
        rozmiar = 20;
    return FieldDef{QString::fromLatin1(nazwa), typ, rozmiar, tylkoOdczyt};
}

FieldDef Tekst(const char* nazwa, int rozmiar = 20) { return Pole(nazwa, TFieldType::String, rozmiar); }
FieldDef Liczba(const char* nazwa) { return Pole(nazwa, TFieldType::Integer); }
FieldDef Data(const char* nazwa) { return Pole(nazwa, TFieldType::DateTime); }

}  // namespace

TMirDM::TMirDM(QObject* parent) : QObject(parent)
{
    for (TADOQuery* q : {&ADOQPacjenci, &ADOQueryWizyty, &ADOQuery, &ADOQueryPom, &ADOQueryStanowiska,
                         &ADOQueryRejestracjaMirovel, &ADOQueryRejestracjaGrafik, &ADOQuerySzablony,
                         &ADOQueryEwidencjaWynikow, &ADOQueryPacjenciRejestracja})
        q->SetConnection(&ADOBazaMirovel);
    // These queries share one connection, so when PolaczZdalna moves it to another file, it moves
    // for all of them.
    for (TADOQuery* q : {&ADOQueryZB, &ADOQueryZB2, &ADOQueryRejZdalna})
        q->SetConnection(&ADOConnectionZdalnaBaza);

    ADOQPacjenci.setObjectName(QStringLiteral("ADOQPacjenci"));
    ADOQPacjenci.SetSQL(kPacjenci);
    ADOQueryWizyty.setObjectName(QStringLiteral("ADOQueryWizyty"));
    ADOQueryWizyty.SetMasterSource(&ADOQPacjenci);
    // The :IDKARTY parameter ties the visits to the current row of the master source set just
    // above, newest visit first.
    ADOQueryWizyty.SetSQL(QStringLiteral("select * from wizyty where idkartywizyty=:IDKARTY order by datawizyty desc"));
    ADOQuery.setObjectName(QStringLiteral("ADOQuery"));
    ADOQuery.SetSQL(kKartoteka);
    ADOQueryPom.setObjectName(QStringLiteral("ADOQueryPom"));
    ADOQueryPom.SetSQL(kKartoteka);
    ADOQueryStanowiska.setObjectName(QStringLiteral("ADOQueryStanowiska"));
    ADOQueryStanowiska.SetSQL(QStringLiteral("select * from STANOWISKA"));
    ADOQueryRejestracjaMirovel.setObjectName(QStringLiteral("ADOQueryRejestracjaMirovel"));
    // In Jet's SQL & joins texts, while SQLite reads it as a bitwise AND; NormalizujJetSql exists
    // to turn it into ||. The result, datem, is therefore declared as a read-only text field in
    // UstawPolaStale.
    ADOQueryRejestracjaMirovel.SetSQL(
        QStringLiteral("SELECT *,  ENDTIME & STARTTIME as datem  FROM Schedules Where ID_STANOWISKA = -1"));
    ADOQueryRejestracjaGrafik.setObjectName(QStringLiteral("ADOQueryRejestracjaGrafik"));
    ADOQueryRejestracjaGrafik.SetSQL(QStringLiteral("SELECT Schedules.* FROM Schedules;"));
    ADOQuerySzablony.setObjectName(QStringLiteral("ADOQuerySzablony"));
    ADOQuerySzablony.SetSQL(QStringLiteral("select * from SZABLONY_OPISOW"));
    // SQLite has no RIGHT JOIN: the same rows come from the visits' side with a LEFT JOIN.
    ADOQueryEwidencjaWynikow.setObjectName(QStringLiteral("ADOQueryEwidencjaWynikow"));
    // Lists visits that have a test number but no result yet. A visit whose card is not found
    // stays in the list, with the name and PESEL columns null.
    ADOQueryEwidencjaWynikow.SetSQL(
        QStringLiteral("SELECT WIZYTY.IDWIZYTY, WIZYTY.DATAWIZYTY, WIZYTY.numer_badania, WIZYTY.wynik_badania, "
                       "KARTOTEKA.NAZWISKO, KARTOTEKA.IMIE, KARTOTEKA.PESEL\n"
                       "FROM WIZYTY LEFT JOIN KARTOTEKA ON KARTOTEKA.IDKARTY = WIZYTY.IDKARTYWIZYTY WHERE numer_badania "
                       "is not null and wynik_badania is null order by numer_badania asc "));
    ADOQueryPacjenciRejestracja.setObjectName(QStringLiteral("ADOQueryPacjenciRejestracja"));
    ADOQueryPacjenciRejestracja.SetSQL(kPacjenci);
    ADOQueryZB.setObjectName(QStringLiteral("ADOQueryZB"));
    ADOQueryZB.SetSQL(kKartoteka);
    ADOQueryZB2.setObjectName(QStringLiteral("ADOQueryZB2"));
    ADOQueryZB2.SetSQL(kKartoteka);
    ADOQueryRejZdalna.setObjectName(QStringLiteral("ADOQueryRejZdalna"));
    ADOQueryRejZdalna.SetSQL(
        QStringLiteral("SELECT Schedules.*, STANOWISKA.* FROM Schedules INNER JOIN STANOWISKA ON "
                       "Schedules.ID_STANOWISKA = STANOWISKA.IDST where IDST=-1"));

    DataSourcePacjenci.DataSet = &ADOQPacjenci;
    DataSourceWizyty.DataSet = &ADOQueryWizyty;
    DataSourceStanowiska.DataSet = &ADOQueryStanowiska;
    DataSourceRejestracjaMirovel.DataSet = &ADOQueryRejestracjaMirovel;
    DataSourceSzablony.DataSet = &ADOQuerySzablony;
    DataSourceEW.DataSet = &ADOQueryEwidencjaWynikow;
    DataSourcePacjenciRejestracja.DataSet = &ADOQueryPacjenciRejestracja;
    DataSourceRejZdalna.DataSet = &ADOQueryRejZdalna;

    UstawPolaStale();

    // Passing this as the context ends the connection together with the module, so the lambda
    // cannot run on a deleted object.
    connect(&ADOQueryWizyty, &TADOQuery::AfterScroll, this, [this](TADOQuery*) { emit WizytyPrzewiniete(); });
}

TMirDM::~TMirDM()
{
    // Cleared only when it points here, so destroying another instance does not take away the
    // module in use.
    if (MirDM == this)
        MirDM = nullptr;
}

// Fixes the field lists of the reservation and template queries. The lists must be set before the
// OnGetText handlers at the end, because FieldByName looks up the fields they define.
void TMirDM::UstawPolaStale()
{
    const FieldDef idrez = Pole("IDREZ", TFieldType::AutoInc, 0, true);
    // The common beginning of lists A, B and D; each copies it and appends its own fields, so a
    // change here reaches all three.
    const QList<FieldDef> poczatek = {idrez, Tekst("KEYFIELD", 50), Liczba("ID_STANOWISKA"), Liczba("ID_PACJENTA"),
                                      Data("STARTTIME"), Data("ENDTIME"), Tekst("SUBJECT", 50), Tekst("NOTES", 250),
                                      Liczba("COLOR"), Liczba("IMG"), Pole("CAPTION", TFieldType::Boolean),
                                      Data("DATA_WPR")};
    // Used by B and D only. List A spells the same fields out, because there REZ_I_ID and the
    // confirmation fields come before them.
    const QList<FieldDef> rezI = {Liczba("REZ_I"), Liczba("REZ_I_STATUS"), Tekst("REZ_I_NAZ", 30), Tekst("REZ_I_IMIE"),
                                  Tekst("REZ_I_MSC", 50), Tekst("REZ_I_TEL"), Tekst("REZ_I_MAIL", 50)};

    // A
    QList<FieldDef> a = poczatek;
    a << Liczba("Cena") << Liczba("status") << Liczba("POTW_SMS") << Tekst("POTW_SMS_IDMSG", 50)
      << Liczba("POTW_EMAIL") << Liczba("REZ_I_ID") << Liczba("REZ_I") << Liczba("REZ_I_STATUS")
      << Tekst("REZ_I_NAZ", 30) << Tekst("REZ_I_IMIE") << Tekst("REZ_I_MSC", 50) << Tekst("REZ_I_TEL")
      << Tekst("REZ_I_MAIL", 50) << Liczba("typ_rezerwacji") << Pole("datem", TFieldType::String, 255, true);
    ADOQueryRejestracjaMirovel.SetFixedFields(a);

    // B
    QList<FieldDef> b = poczatek;
    b << Liczba("Cena") << Liczba("status") << rezI << Liczba("POTW_SMS") << Tekst("POTW_SMS_IDMSG", 50)
      << Liczba("POTW_EMAIL") << Liczba("REZ_I_ID") << Liczba("typ_rezerwacji");
    ADOQueryRejestracjaGrafik.SetFixedFields(b);

    // C
    ADOQuerySzablony.SetFixedFields({Pole("IDSZABLON", TFieldType::AutoInc, 0, true), Tekst("NAZWA_SZAB", 200),
                                     Tekst("NAZWA_WIZYTY", 200), Pole("TRESC", TFieldType::Memo), Liczba("KWOTA"),
                                     Liczba("TYP"), Tekst("kod_procedury"), Pole("LiczbaPunktow", TFieldType::Float),
                                     Tekst("stawkaVat", 10), Liczba("STAN_ID"), Tekst("STAN_TYP", 150),
                                     Liczba("KWOTA_GR"), Pole("KWOTAZLGR", TFieldType::Calculated)});

    // D
    QList<FieldDef> dd = poczatek;
    dd << Pole("IDST", TFieldType::AutoInc, 0, true) << Tekst("NAZWA", 250) << Tekst("TYP", 200) << Tekst("OPIS", 250)
       << Tekst("PASS", 50) << Liczba("Cena") << Liczba("status") << rezI << Liczba("typ_rezerwacji");
    ADOQueryRejZdalna.SetFixedFields(dd);

    // One pair of handlers serves both queries, since each handler reads through the sender's own
    // data set and not through a fixed query.
    for (TADOQuery* q : {&ADOQueryRejestracjaGrafik, &ADOQueryRejZdalna}) {
        q->FieldByName(QStringLiteral("STARTTIME")).OnGetText = [this](const TField& f) {
            return ADOQueryRejestracjaMirovelSTARTTIMEGetText(f);
        };
        q->FieldByName(QStringLiteral("ENDTIME")).OnGetText = [this](const TField& f) {
            return ADOQueryRejestracjaMirovelENDTIMEGetText(f);
        };
    }
    // KWOTAZLGR is a calculated field, so its shown text is built from KWOTA and KWOTA_GR of the
    // same row.
    ADOQuerySzablony.FieldByName(QStringLiteral("KWOTAZLGR")).OnGetText = [this](const TField& f) {
        return ADOQuerySzablonyKWOTAZLGRGetText(f);
    };
}

// While the main database is open its own key is returned, so changing HasloBazy afterwards does
// not affect it. Otherwise the key is the password's UTF-8 bytes, empty when no password is set.
QByteArray TMirDM::KluczBazy() const
{
    return ADOBazaMirovel.Connected() ? ADOBazaMirovel.Key() : HasloBazy.toUtf8();
}

bool TMirDM::PolaczBaze(const QString& plik, QString* blad)
{
    // An empty key would open a plain file and work on it unencrypted.
    if (HasloBazy.isEmpty()) {
        if (blad)
            *blad = QStringLiteral("Nie podano hasła bazy danych.");
        return false;
    }
    // The false forbids creating a file: a wrong path is reported as a failure instead of giving a
    // new, empty database.
    if (!ADOBazaMirovel.Open(plik, HasloBazy.toUtf8(), false, blad))
        return false;
    // The file is already open when the schema hook runs. If the hook throws, the connection is
    // closed again, so the program does not go on with a schema that was not brought up to date.
    try {
        ADOBazaMirovelAfterConnect();
    } catch (const std::exception& e) {
        if (blad)
            *blad = QString::fromUtf8(e.what());
        ADOBazaMirovel.Close();
        return false;
    }
    return true;
}

void TMirDM::RozlaczBaze() { ADOBazaMirovel.Close(); }

// The hook is optional: when it is not set, nothing is done. Its exceptions pass through to
// PolaczBaze, which reports them in blad.
void TMirDM::ADOBazaMirovelAfterConnect()
{
    if (AktualizacjaSchematu)
        AktualizacjaSchematu(*this);
}

// Replaces the SQL and parameters of q for good and runs it: with otworz the rows stay open in q
// for the caller to read, without it the statement is only executed. On any exception the result
// is false and the reason is not passed on.
bool TMirDM::Wykonaj(TADOQuery& q, const QString& sql, bool otworz, const QVariantList& parametry)
{
    try {
        // Closed first, so the new SQL and parameters are not set on a query still open on its
        // previous rows.
        q.Close();
        q.SetSQL(sql);
        q.SetParams(parametry);
        if (otworz)
            q.Open();
        else
            q.ExecSQL();
        return true;
    } catch (...) {
        // Closing can throw as well; that is swallowed so that callers get false and never an
        // exception.
        try {
            q.Close();
        } catch (...) {
        }
        return false;
    }
}

// Runs on ADOQueryPom, apart from the ADOQuery used by the free WykonajSQL, so one can run while
// the rows of the other are being read. A second call here closes the rows of the first.
bool TMirDM::WykonajSQLPom(const QString& sql, bool otworz) { return Wykonaj(ADOQueryPom, sql, otworz); }
bool TMirDM::WykonajSQLPom(const QString& sql, bool otworz, const QVariantList& parametry)
{
    return Wykonaj(ADOQueryPom, sql, otworz, parametry);
}

// Makes sure the remote connection is open on plik, reusing it when it already is. False when the
// file does not exist, no key is known or opening fails.
bool TMirDM::PolaczZdalna(const QString& plik)
{
    const QFileInfo info(plik);
    if (!info.isFile())
        return false;
    if (ADOConnectionZdalnaBaza.Connected()) {
        // Canonical paths have links and relative parts resolved, so one file reached under two
        // names counts as the same and the connection, with any rows open on it, is kept.
        if (QFileInfo(ADOConnectionZdalnaBaza.FileName()).canonicalFilePath() == info.canonicalFilePath())
            return true;
        // Another file: the statement must run on the file it names, so the connection moves there.
        ADOConnectionZdalnaBaza.Close();
    }
    // A connection to a previous file is already closed by now, so a refusal here or a failed Open
    // below leaves no remote connection open.
    if (KluczBazy().isEmpty())
        return false;  // never a plain file
    try {
        return ADOConnectionZdalnaBaza.Open(plik, KluczBazy(), false);
    } catch (...) {
        return false;
    }
}

bool TMirDM::WykonajSQLZdalnaBaza(const QString& sql, const QString& plik, bool otworz)
{
    return WykonajSQLZdalnaBaza(sql, plik, otworz, {});
}

bool TMirDM::WykonajSQLZdalnaBaza(const QString& sql, const QString& plik, bool otworz, const QVariantList& parametry)
{
    if (!PolaczZdalna(plik))
        return false;
    return Wykonaj(ADOQueryZB, sql, otworz, parametry);
}

bool TMirDM::WykonajSQLZdalnaBaza2(const QString& sql, const QString& plik, bool otworz)
{
    return WykonajSQLZdalnaBaza2(sql, plik, otworz, {});
}

// Same as WykonajSQLZdalnaBaza but on ADOQueryZB2, so two results can be open side by side. Both
// must name the same file: another one moves the shared connection away from under the first
// result.
bool TMirDM::WykonajSQLZdalnaBaza2(const QString& sql, const QString& plik, bool otworz, const QVariantList& parametry)
{
    if (!PolaczZdalna(plik))
        return false;
    return Wykonaj(ADOQueryZB2, sql, otworz, parametry);
}

// Both queries read Schedules; the one chosen by lista also has the joined datem field.
TADOQuery& TMirDM::ZapytanieRezerwacji(bool lista) { return lista ? ADOQueryRejestracjaMirovel : ADOQueryRejestracjaGrafik; }

// Shows only the day; the hours are in the text of ENDTIME. An empty data set, an invalid date or
// an exception gives an empty text.
QString TMirDM::ADOQueryRejestracjaMirovelSTARTTIMEGetText(const TField& Sender) const
{
    try {
        if (Sender.DataSet().IsEmpty())
            return {};
        const QDateTime d = Sender.AsDateTime();
        if (!d.isValid())
            return {};
        return FormatDaty(d, QStringLiteral("dd MMM yyyy"));
    } catch (...) {
        return {};
    }
}

// Shows the whole time span, taking the start from the same row: 09:00 and 09:30 give "09:00 -
// 09:30". An invalid date leaves its side of the dash empty.
QString TMirDM::ADOQueryRejestracjaMirovelENDTIMEGetText(const TField& Sender) const
{
    try {
        if (Sender.DataSet().IsEmpty())
            return {};
        const QDateTime start = Sender.DataSet().FieldByName(QStringLiteral("STARTTIME")).AsDateTime();
        const QDateTime koniec = Sender.AsDateTime();
        return start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + koniec.toString(QStringLiteral("HH:mm"));
    } catch (...) {
        return {};
    }
}

// Joins the two whole numbers with a comma, padding the second to two digits: 12 and 5 give
// "12,05".
QString TMirDM::ADOQuerySzablonyKWOTAZLGRGetText(const TField& Sender) const
{
    int kwota = 0, grosze = 0;
    // A value that cannot be read stays 0: if only KWOTA_GR fails, 12 is shown as "12,00"; if
    // KWOTA fails, KWOTA_GR is not read and the text is "0,00".
    try {
        kwota = Sender.DataSet().FieldByName(QStringLiteral("KWOTA")).AsInteger();
        grosze = Sender.DataSet().FieldByName(QStringLiteral("KWOTA_GR")).AsInteger();
    } catch (...) {
    }
    return QString::number(kwota) + u',' + (grosze < 10 ? QStringLiteral("0") : QString()) + QString::number(grosze);
}

bool WykonajSQL(const QString& sql, bool otworz) { return WykonajSQL(sql, otworz, {}); }

// Runs on the module's shared ADOQuery, so each call closes the rows left open by the previous
// one.
bool WykonajSQL(const QString& sql, bool otworz, const QVariantList& parametry)
{
    return MirDM && TMirDM::Wykonaj(MirDM->ADOQuery, sql, otworz, parametry);
}

#include "moc_MirovelBazaModule.cpp"
