// The patient card's "Zapisz" while another process (the sqlcipher tool) holds the file's lock: the window's
// thread keeps turning (a clock ticking every 20 ms on it), the wait is shown, a long wait asks, and a stop
// leaves nothing written and the typing in the card.
#include "patients/osoba/FormOsobaDokumentyTest.h"
#include "common/PrzerwijPrace.h"
#include "common/SqlcipherCli.h"
#include "data/db/DbConnection.h"
#include "data/db/TADOQuery.h"
#include "data/widgets/CzekanieNaBlokade.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressDialog>

#include <algorithm>
#include <functional>

namespace osoba_test {
namespace {

const QString kWpisany = QStringLiteral("700 700 700");

/// The sqlcipher tool holding a lock on the file for `sekundy`: the write lock (BEGIN IMMEDIATE), or a read
/// left open (a transaction that has read, as a station in the middle of a long read), which a commit waits for.
class InnyProces {
public:
    InnyProces(const QString& plik, const QByteArray& klucz, int sekundy, bool zapis)
    {
        znak_ = katalog_.filePath(QStringLiteral("trzyma"));
        const QByteArray skrypt = wspolne::SkryptKlucza(klucz) +
                                  (zapis ? "BEGIN IMMEDIATE;\n" : "BEGIN;\nselect count(*) from sqlite_master;\n") +
                                  ".shell touch '" + znak_.toUtf8() + "'\n.shell sleep " + QByteArray::number(sekundy) +
                                  "\nCOMMIT;\n";
        proces_.start(QStringLiteral("/usr/bin/sqlcipher"), {QStringLiteral("-batch"), plik});
        proces_.waitForStarted(10000);
        proces_.write(skrypt);
        proces_.waitForBytesWritten(10000);
        proces_.closeWriteChannel();
    }
    ~InnyProces()
    {
        proces_.kill();
        proces_.waitForFinished(5000);
    }
    /// True once the tool holds its lock.
    bool Trzyma()
    {
        QElapsedTimer z;
        z.start();
        while (!QFile::exists(znak_) && z.elapsed() < 20000 && proces_.state() != QProcess::NotRunning)
            QThread::msleep(10);
        return QFile::exists(znak_);
    }

private:
    QTemporaryDir katalog_;
    QString znak_;
    QProcess proces_;
};

/// The longest time between two ticks of a 20 ms clock on this thread.
class Zegar {
public:
    Zegar()
    {
        t_.setInterval(20);
        QObject::connect(&t_, &QTimer::timeout, [this] { Tyk(); });
        z_.start();
        t_.start();
    }
    qint64 NajdluzszaPrzerwa()
    {
        Tyk();
        return przerwa_;
    }

private:
    void Tyk()
    {
        const qint64 teraz = z_.elapsed();
        przerwa_ = std::max(przerwa_, teraz - ostatni_);
        ostatni_ = teraz;
    }
    QTimer t_;
    QElapsedTimer z_;
    qint64 ostatni_ = 0, przerwa_ = 0;
};

QMessageBox* Pytanie()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(mir::kPytanieCzekania) && w->isVisible())
            return qobject_cast<QMessageBox*>(w);
    return nullptr;
}

QProgressDialog* OknoCzekania()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("OknoPracy") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    return nullptr;
}

void Nacisnij(QMessageBox* p, const QString& tekst)
{
    for (QAbstractButton* b : p->buttons())
        if (b->text() == tekst)
            b->click();
}

class ZapisPrzyBlokadzie : public FormOsobyBaza {
protected:
    void SetUp() override
    {
        FormOsobyBaza::SetUp();
        mir::WlaczCzekanieNaBlokade();
    }
    void TearDown() override
    {
        mir::UstawCzekanieNaBlokade(nullptr);
        FormOsobyBaza::TearDown();
    }
    int NowyPacjent()
    {
        E(QStringLiteral("delete from kartoteka"));
        const int id = Pacjent({{"NAZWISKO", "Nowak"}, {"IMIE", "Jan"}, {"PESEL", kPesel}, {"dataUrodzenia", "14-05-1944"},
                                {"plec", "M"}, {"PREFIXKARTY", "N"}, {"NRKARTY", 1}, {"KARTA", "N-1"},
                                {"TELEFON", "500 000 000"}, {"kredyt", 0}});
        Edytuj(id);
        return id;
    }
    QString Telefon(int id) { return S(QStringLiteral("select TELEFON from kartoteka where IDKARTY=?"), {id}).toString(); }
};

TEST_F(ZapisPrzyBlokadzie, ZapisCzekaPrzyOknieKtoreSieObraca)
{
    enum class Odpowiedz { Zadna, CzekajDalej, PrzerwijPytanie, PrzerwijOkno };
    const struct {
        const char* nazwa;
        int trzymaS;
        Odpowiedz odpowiedz;
        bool zapisany;
        bool pytanie;      // the question after the long wait came
        qint64 odMs, doMs;  // when the save ended
    } przypadki[] = {
        {"3 s: the save is done when the lock goes", 3, Odpowiedz::Zadna, true, false, 2500, 9000},
        {"15 s, stopped at the question", 15, Odpowiedz::PrzerwijPytanie, false, true, 9500, 14000},
        {"15 s, waited on at the question: done when the lock goes", 15, Odpowiedz::CzekajDalej, true, true, 14500, 19500},
        {"15 s, stopped in the wait window", 15, Odpowiedz::PrzerwijOkno, false, false, 900, 5000},
        {"25 s, the question unanswered: stopped a busy timeout after it", 25, Odpowiedz::Zadna, false, true, 19500, 24500},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.clear();
        const int id = NowyPacjent();
        form->EditTel->setText(kWpisany);
        InnyProces inny(plik, Klucz(), p.trzymaS, true);
        ASSERT_TRUE(inny.Trzyma());

        QElapsedTimer czas;
        qint64 oknoPo = -1, pytaniePo = -1;
        QString tekstOkna;
        QTimer obserwator;
        obserwator.setInterval(30);
        QObject::connect(&obserwator, &QTimer::timeout, [&] {
            if (QProgressDialog* o = OknoCzekania()) {
                if (oknoPo < 0) {
                    oknoPo = czas.elapsed();
                    tekstOkna = o->labelText();
                }
                if (p.odpowiedz == Odpowiedz::PrzerwijOkno && czas.elapsed() >= 1000)
                    wspolne::NacisnijPrzerwij();
            }
            if (QMessageBox* q = Pytanie()) {
                if (pytaniePo < 0)
                    pytaniePo = czas.elapsed();
                if (p.odpowiedz == Odpowiedz::PrzerwijPytanie)
                    Nacisnij(q, QStringLiteral("Przerwij"));
                else if (p.odpowiedz == Odpowiedz::CzekajDalej)
                    Nacisnij(q, QStringLiteral("Czekaj dalej"));
            }
        });
        Zegar zegar;
        obserwator.start();
        czas.start();
        form->ZapiszDane(nullptr);
        const qint64 trwal = czas.elapsed();
        obserwator.stop();

        EXPECT_LT(zegar.NajdluzszaPrzerwa(), 500);
        EXPECT_GE(trwal, p.odMs);
        EXPECT_LT(trwal, p.doMs);
        // The wait shows within a fraction of a second and names what it waits for.
        EXPECT_GE(oknoPo, 0);
        EXPECT_LT(oknoPo, 1000);
        EXPECT_TRUE(tekstOkna.contains(QStringLiteral("innego stanowiska"))) << tekstOkna.toStdString();
        EXPECT_EQ(pytaniePo >= 0, p.pytanie) << pytaniePo;
        if (p.pytanie)
            EXPECT_GE(pytaniePo, mir::CzasCzekaniaNaBlokadeMs() - 100);
        // Its windows go with the wait.
        QCoreApplication::processEvents();
        EXPECT_EQ(OknoCzekania(), nullptr);
        EXPECT_EQ(Pytanie(), nullptr);
        if (p.zapisany) {
            EXPECT_EQ(Telefon(id), kWpisany);
            EXPECT_TRUE(komunikaty.isEmpty()) << komunikaty.join('\n').toStdString();
            continue;
        }
        // Stopped: nothing written, the user told, the typing still in the card for the next "Zapisz".
        EXPECT_EQ(Telefon(id), QStringLiteral("500 000 000"));
        ASSERT_FALSE(komunikaty.isEmpty());
        EXPECT_TRUE(komunikaty.last().contains(QStringLiteral("zmian nie zapisano"))) << komunikaty.last().toStdString();
        EXPECT_EQ(form->EditTel->text(), kWpisany);
    }
}

// What runs on the window's thread while the save waits (a timer's work, a queued call) must not reach into the
// waiting save's connection, SQLite running nothing else of it inside its wait (with the save's own write open,
// when its commit waits for another station's read, a write would join it and go with it): it is refused at once,
// and the save then goes on.
TEST_F(ZapisPrzyBlokadzie, PracaWCzasieCzekaniaNieWchodziWZapis)
{
    const struct {
        const char* nazwa;
        bool zapisGdzieIndziej;  // else a read held open there
    } przypadki[] = {
        {"another station holds the write lock", true},
        {"another station's read holds the commit", false},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        komunikaty.clear();
        const int id = NowyPacjent();
        form->EditTel->setText(kWpisany);
        InnyProces inny(plik, Klucz(), 3, p.zapisGdzieIndziej);
        ASSERT_TRUE(inny.Trzyma());

        int proby = 0, odczyty = 0, zapisy = 0;
        QString bladZapisu;
        QElapsedTimer najdluzszyZapis;
        qint64 czasZapisu = 0;
        QTimer praca;
        praca.setInterval(100);
        QObject::connect(&praca, &QTimer::timeout, [&] {
            ++proby;
            bool ok = false;
            if (db().Scalar(QStringLiteral("select count(*) from kartoteka"), {}, &ok).toInt() == 1 && ok)
                ++odczyty;
            najdluzszyZapis.start();
            QString e;
            if (db().Exec(QStringLiteral("update kartoteka set kredyt=77 where IDKARTY=?"), {id}, &e))
                ++zapisy;
            else
                bladZapisu = e;
            czasZapisu = std::max(czasZapisu, najdluzszyZapis.elapsed());
            mir::TADOQuery q(&db());
            q.SetSQL(QStringLiteral("update kartoteka set kredyt=78 where IDKARTY=%1").arg(id));
            try {
                q.ExecSQL();
                ++zapisy;
            } catch (const mir::DbError&) {
            }
        });
        Zegar zegar;
        praca.start();
        form->ZapiszDane(nullptr);
        praca.stop();

        EXPECT_LT(zegar.NajdluzszaPrzerwa(), 500);
        EXPECT_GE(proby, 10);
        EXPECT_EQ(zapisy, 0);
        EXPECT_LT(czasZapisu, 500);
        EXPECT_FALSE(bladZapisu.isEmpty());
        EXPECT_EQ(odczyty, 0);
        EXPECT_EQ(bladZapisu, mir::TekstZapisuWToku());
        EXPECT_EQ(Telefon(id), kWpisany) << komunikaty.join('\n').toStdString();
        EXPECT_EQ(S(QStringLiteral("select kredyt from kartoteka where IDKARTY=?"), {id}).toString(),
                  QStringLiteral("0"));
    }
}

}  // namespace
}  // namespace osoba_test
