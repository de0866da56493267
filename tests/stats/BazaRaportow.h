#pragma once
// The visit-reports dialog over a real encrypted database with two stations, its messages and questions
// recorded, the data folder a temporary one and the desktop's opener recording what it is given.
#include "patients/BazaPacjentow.h"

#include "common/PodgladDoPdf.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/Pliki.h"
#include "data/stanowiska/Stanowiska.h"
#include "print/StylWydruku.h"
#include "print/TFormCreateWydruk.h"
#include "shell/Ustawienia.h"
#include "shell/ui/Okna.h"
#include "shell/ui/UstawieniaProgramu.h"
#include "stats/ui/TFormRaportZestawienie.h"

#include <sqlcipher/sqlite3.h>

#include <QtCore/QDir>
#include <QtCore/QUrl>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <cstring>
#include <mutex>

namespace raporty_test {

class BazaRaportow : public pacjenci_test::BazaPacjentow {
protected:
    void SetUp() override
    {
        BazaPacjentow::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        stareFoldery = mir::Foldery();
        stareUst = Ust;
        Ust = Ustawienia();
        FolderDanych = katalog.path() + QStringLiteral("/dane/");
        ASSERT_TRUE(QDir().mkpath(FolderDanych));
        mir::Foldery().FolderDanych = FolderDanych;
        mir::Foldery().FolderKonfiguracji = katalog.path() + QStringLiteral("/konf/");
        ASSERT_TRUE(QDir().mkpath(mir::Foldery().FolderKonfiguracji));
        stareLekarskie = ListaStanowisk;
        stareStanowiska = ListaWszystkichStanowisk;
        ListaWszystkichStanowisk.Wyczysc();
        for (int id : {1, 2}) {
            MirStanowisko st;
            st.IDST = id;
            st.NAZWA = QStringLiteral("Gabinet %1").arg(id);
            ListaWszystkichStanowisk.Dodaj(st);
        }
        TFormUstawienia& u = Okno<TFormUstawienia>();
        u.MemoNaglowek->setPlainText(QStringLiteral("Gabinet lekarski"));
        u.MemoStopkaUser->setPlainText(QStringLiteral("Stopka użytkownika"));
        mir::UstawOtwieraczPulpitu([this](const QUrl& u) {
            otwarte << u.toLocalFile();
            return true;
        });
        okno = std::make_unique<TFormRaportZestawienie>();
        okno->Komunikaty = &komunikaty;
    }
    void TearDown() override
    {
        ::FormCreateWydruk().ZrodloPodgladu = nullptr;
        ::FormCreateWydruk().ZrodloNaglowka = nullptr;
        ListaStanowisk = stareLekarskie;
        okno.reset();
        Okna::ZniszczWszystkie();
        mir::UstawOtwieraczPulpitu(nullptr);
        dm->ADOQuery.Close();
        mir::Foldery() = stareFoldery;
        Ust = stareUst;
        ListaWszystkichStanowisk = stareStanowiska;
        BazaPacjentow::TearDown();
    }

    int Osoba(const QString& nazwisko, const QString& imie, const QVariant& grupa = {}, const QVariant& pesel = {})
    {
        return Pacjent({{QStringLiteral("NAZWISKO"), nazwisko},
                        {QStringLiteral("IMIE"), imie},
                        {QStringLiteral("GRUPA"), grupa},
                        {QStringLiteral("PESEL"), pesel}});
    }

    /// A visit; `data` as stored ("yyyy-MM-dd HH:mm:ss"). Extra columns as (name, value).
    int Wizyta(int pacjent, const QString& data, int stanowisko, const QVariant& koszt,
               const std::vector<std::pair<QString, QVariant>>& inne = {})
    {
        QStringList nazwy = {QStringLiteral("IDKARTYWIZYTY"), QStringLiteral("DATAWIZYTY"),
                             QStringLiteral("idstanowisko"), QStringLiteral("KOSZT")};
        QVariantList wartosci = {pacjent, data, stanowisko, koszt};
        for (const auto& [n, w] : inne) {
            nazwy << n;
            wartosci << w;
        }
        QStringList znaki;
        for (int i = 0; i < nazwy.size(); ++i)
            znaki << QStringLiteral("?");
        E(QStringLiteral("insert into wizyty (%1) values (%2)").arg(nazwy.join(','), znaki.join(',')), wartosci);
        return int(db().LastInsertId());
    }

    /// The program-wide doctors' stations for the test (the old list comes back in TearDown): each id with
    /// its name and doctor; by default "Gabinet id" and "dr Lekarz id".
    void Lekarskie(const std::vector<int>& id, const QStringList& nazwy = {}, const QStringList& lekarze = {})
    {
        ListaStanowisk.Wyczysc();
        for (size_t i = 0; i < id.size(); ++i) {
            MirStanowisko st;
            st.IDST = id[i];
            st.NAZWA = nazwy.value(int(i), QStringLiteral("Gabinet %1").arg(id[i]));
            st.NAZWA_LEKARZA = lekarze.value(int(i), QStringLiteral("dr Lekarz %1").arg(id[i]));
            ListaStanowisk.Dodaj(st);
        }
    }

    /// What the document form's output routine shows goes to the PDF file `nazwa` in the test's folder
    /// (podglad.plik), the page header without the patient's data.
    void DrukujDoPdf(const QString& nazwa)
    {
        Ust.PokazDaneWNaglowku = false;
        mir::druk::ZarejestrujCzcionki();
        podglad.plik = katalog.filePath(nazwa);
        ::FormCreateWydruk().ZrodloPodgladu = [this]() -> mir::druk::OknoPodgladu* { return &podglad; };
    }

    /// The dialog's dates: an invalid date unticks its box.
    void Daty(const QDate& od, const QDate& do_)
    {
        okno->CheckBoxDataPoczatkowa->setChecked(od.isValid());
        if (od.isValid())
            okno->DateTimePicker1->setDate(od);
        okno->CheckBoxDataKoncowa->setChecked(do_.isValid());
        if (do_.isValid())
            okno->DateTimePicker2->setDate(do_);
    }

    /// The statements run while tracing, as prepared (placeholders, never values).
    static int Sledz(unsigned, void* ctx, void* p, void*)
    {
        if (const char* s = sqlite3_sql(static_cast<sqlite3_stmt*>(p))) {
            const std::lock_guard<std::mutex> l(MutexSladu());
            static_cast<QStringList*>(ctx)->append(QString::fromUtf8(s));
        }
        return 0;
    }
    static std::mutex& MutexSladu()
    {
        static std::mutex m;
        return m;
    }
    /// Where the statements of the connections opened while tracing go.
    static QStringList*& SladNowych()
    {
        static QStringList* slad = nullptr;
        return slad;
    }
    /// A report's select may run on a second connection (OtworzObok): its statements are traced as well, but
    /// for the settings and the check of the key that opening a connection runs.
    static int SledzNowe(unsigned, void* ctx, void* p, void* x)
    {
        const char* s = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
        if (!s || std::strncmp(s, "PRAGMA", 6) == 0 || std::strstr(s, "sqlite_master"))
            return 0;
        return Sledz(0, ctx, p, x);
    }
    static int SledzPolaczenie(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        if (SladNowych())
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &SledzNowe, SladNowych());
        return SQLITE_OK;
    }
    /// Traces into `sledzone` (emptied first) the statements run on the database from now on, or ends that.
    /// The reading connection kept for reads beside is let go both times: the one the reads then open is
    /// traced, and traces no more once tracing ends.
    void SledzBaze(bool tak)
    {
        dm->ADOBazaMirovel.ZamknijPolaczenieObok();
        if (tak) {
            sledzone.clear();
            SladNowych() = &sledzone;
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(&SledzPolaczenie));
            sqlite3_trace_v2(dm->ADOBazaMirovel.Handle(), SQLITE_TRACE_STMT, &Sledz, &sledzone);
        } else {
            sqlite3_trace_v2(dm->ADOBazaMirovel.Handle(), 0, nullptr, nullptr);
            sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&SledzPolaczenie));
            SladNowych() = nullptr;
        }
    }
    /// The query plan of a statement, every placeholder given a date.
    QString Plan(const QString& sql)
    {
        QString plan;
        // The reading connection's list of a slice's rows, which a slice's statement may name.
        db().Exec(QStringLiteral("create temp table if not exists wiersze_raportu (id integer primary key)"));
        db().Exec(QStringLiteral("create temp table if not exists karty_raportu (id integer primary key)"));
        mir::TADOQuery q(&db());
        q.SetSQL(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        QVariantList p;
        for (int i = sql.count(QLatin1Char('?')); i > 0; --i)
            p << QStringLiteral("2024-05-01");
        q.SetParams(p);
        q.Open();
        for (; !q.Eof(); q.Next())
            plan += q.FieldByName(QStringLiteral("detail")).AsString() + QLatin1Char('\n');
        return plan;
    }

    /// Traces into `sledzone` the statements that `f` runs.
    template <typename F>
    void Sledzac(F f)
    {
        SledzBaze(true);
        f();
        SledzBaze(false);
    }

    QString PlikRaportu() const { return FolderDanych + QStringLiteral("raport.html"); }

    QStringList sledzone;
    QString FolderDanych;
    mir::FolderyProgramu stareFoldery;
    Ustawienia stareUst;
    MirStanowiska stareStanowiska, stareLekarskie;
    wspolne::PodgladDoPdf podglad;
    wspolne::ZapisKomunikatow komunikaty;
    QStringList otwarte;
    std::unique_ptr<TFormRaportZestawienie> okno;
};

}  // namespace raporty_test
