// Text from outside shown as hints: an online booking whose name is an <img> tag, imported and hovered in the
// planner, and patient-list cells hovered in a grid. The tag names a FIFO: rich text would open it to load
// the picture (a FIFO hangs, /dev/zero eats the memory, any file is read), so the FIFO must never be opened,
// and the hint must show the text as typed.
#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>

#include "StanowiskaTestowe.h"
#include "calendar/ImportRezerwacjiOnline.h"
#include "calendar/TFormEksportDanych.h"
#include "calendar/ui/Planer.h"
#include "calendar/ui/TFormRejestracjaKalendarz.h"
#include "common/BazaZSzablonu.h"
#include "common/ZapisKomunikatow.h"
#include "data/util/DataCzas.h"
#include "data/widgets/DataSetModel.h"
#include "data/db/DbConnection.h"
#include "data/db/MirovelBazaModule.h"
#include "data/db/TADOQuery.h"
#include "shell/Globalne.h"
#include "shell/Ustawienia.h"

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kalendarz_test;

namespace {

const QByteArray kKlucz = QByteArrayLiteral("klucz-dymkow");
const QDate kDzis(2026, 3, 11);  // a Wednesday

/// A FIFO that tells whether anything opened it for reading. A writer waits on it in a thread, again after
/// every reader, so that no reader is left hanging (each gets an empty file); the check at the end frees the
/// writer itself.
class CzujnikOdczytu {
public:
    explicit CzujnikOdczytu(const QString& sciezka) : m_sciezka(QFile::encodeName(sciezka))
    {
        m_gotowy = ::mkfifo(m_sciezka.constData(), 0600) == 0;
        if (!m_gotowy)
            return;
        m_watek = std::thread([this] {
            while (!m_koniec) {
                const int fd = ::open(m_sciezka.constData(), O_WRONLY | O_CLOEXEC);
                if (!m_koniec)
                    m_otwarty = true;
                if (fd >= 0)
                    ::close(fd);
            }
        });
    }
    ~CzujnikOdczytu() { Otwarty(); }
    bool Gotowy() const { return m_gotowy; }
    /// Whether a reader opened the FIFO; ends the watch.
    bool Otwarty()
    {
        if (!m_watek.joinable())
            return m_otwarty;
        QTest::qWait(100);  // a reader that came has woken the writer by now
        m_koniec = true;
        const int fd = ::open(m_sciezka.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        m_watek.join();
        if (fd >= 0)
            ::close(fd);
        return m_otwarty;
    }

private:
    QByteArray m_sciezka;
    bool m_gotowy = false;
    std::atomic<bool> m_koniec{false}, m_otwarty{false};
    std::thread m_watek;
};

/// The text of the hint on screen as the hint label draws it, or nullopt when no hint shows.
std::optional<QString> WidocznyDymek()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || w->objectName() != QLatin1String("qtooltip_label") || !w->isVisible())
            continue;
        QTextDocument d;
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            d.setHtml(l->text());
        else
            d.setPlainText(l->text());
        return d.toPlainText();
    }
    return std::nullopt;
}

void Najedz(QWidget* viewport, const QPoint& p)
{
    QToolTip::hideText();
    QHelpEvent e(QEvent::ToolTip, p, viewport->mapToGlobal(p));
    QApplication::sendEvent(viewport, &e);
    QApplication::processEvents();
}

class Dymki : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_katalog.isValid());
        QString blad;
        const QString wzor = wspolne::WzorzecBazy(kKlucz, &blad);
        ASSERT_FALSE(wzor.isEmpty()) << blad.toStdString();
        ASSERT_TRUE(QFile::copy(wzor, m_katalog.filePath(QStringLiteral("mirovel.db"))));
        ASSERT_TRUE(dm.ADOBazaMirovel.Open(m_katalog.filePath(QStringLiteral("mirovel.db")), kKlucz, false, &blad))
            << blad.toStdString();
        MirDM = &dm;
        FolderDanych = m_katalog.path() + QLatin1Char('/');
        Ust = Ustawienia();
        Ust.RezerwacjaLiczbaDni = 7;
    }
    void TearDown() override
    {
        QToolTip::hideText();
        ListaStanowisk.Wyczysc();
        MirDM = nullptr;
    }
    QString Fifo() const { return m_katalog.filePath(QStringLiteral("obraz.fifo")); }

    QTemporaryDir m_katalog;
    TMirDM dm;
};

TEST_F(Dymki, RezerwacjaOnlineZeZnacznikiemWPlanerze)
{
    // The booking's surname is cut to 30 characters: the tag must fit whole.
    QTemporaryDir krotki(QStringLiteral("/tmp/mXXXXXX"));
    ASSERT_TRUE(krotki.isValid());
    const QString fifo = krotki.filePath(QStringLiteral("f"));
    CzujnikOdczytu czujnik(fifo);
    ASSERT_TRUE(czujnik.Gotowy());
    const QString nazwa = QStringLiteral("<img src=") + fifo + QLatin1Char('>');
    const QByteArray json = R"([{"id": 77, "service_name": "Konsultacja", "client_name": ")" + nazwa.toUtf8() +
                            R"(", "date": "2026-03-12", "time_from": "09:00", "time_to": "09:30"}])";
    RezerwacjaOnlineItemLista lista;
    QString blad;
    ASSERT_TRUE(CzytajRezerwacjeOnline(json, lista, blad)) << blad.toStdString();
    ASSERT_TRUE(ImportujRezerwacjeOnline(dm, 1, QDate(2026, 3, 12), lista, [](int) { return true; }).Zapisano);

    TFormRejestracjaKalendarz okno;
    okno.Teraz = [] { return QDateTime(kDzis, QTime(10, 7), Qt::UTC); };
    okno.PrzeladujStanowiska = [] {
        ListaStanowisk.Wyczysc();
        ListaStanowisk.Dodaj(Stanowisko(1, QStringLiteral("Gabinet 1"), QStringLiteral("Lek"), 15, 1, TydzienPracy()));
    };
    wspolne::ZapisKomunikatow k;
    okno.Komunikaty = &k;
    okno.resize(1000, 600);
    UstawieniaFormRejestracjaKalendarz u;
    u.IdStanowiska = 1;
    okno.Ustaw(u);
    okno.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&okno));

    mir::PlanerElement* e = nullptr;
    for (int i = 0; i < okno.Planner1->LiczbaElementow(); ++i)
        if (okno.Planner1->Element(i)->Hint.contains(QLatin1String("<img")))
            e = okno.Planner1->Element(i);
    ASSERT_TRUE(e) << "the booking is not in the planner";
    okno.Planner1->UstawGornyWiersz(okno.Planner1->WierszPoczatku(e));
    const QRect r = okno.Planner1->ProstokatElementu(e);
    ASSERT_TRUE(okno.Planner1->viewport()->rect().contains(r.center()));
    Najedz(okno.Planner1->viewport(), r.center());

    const std::optional<QString> dymek = WidocznyDymek();
    ASSERT_TRUE(dymek.has_value()) << "no hint shown";
    ASSERT_TRUE(e->Hint.startsWith(nazwa)) << e->Hint.toStdString();
    EXPECT_TRUE(dymek->contains(nazwa)) << dymek->toStdString();
    EXPECT_FALSE(czujnik.Otwarty()) << "the hint opened the file its text names";
}

TEST_F(Dymki, KomorkiListyPacjentowJakoTekst)
{
    CzujnikOdczytu czujnik(Fifo());
    ASSERT_TRUE(czujnik.Gotowy());
    const QStringList nazwiska{QStringLiteral("<img src=") + Fifo() + QLatin1Char('>'),
                               QStringLiteral("<b>Gruby</b> & <a href=\"http://127.0.0.1/\">link</a>"),
                               QStringLiteral("&lt;b&gt; zostaje"),
                               QStringLiteral("Kowalski & syn"),
                               QStringLiteral("Nowak\n<img src=") + Fifo() + QLatin1Char('>')};
    for (const QString& n : nazwiska)
        wspolne::Wykonaj(dm.ADOBazaMirovel, QStringLiteral("insert into kartoteka (Nazwisko, imie) values (?, 'Jan')"),
                         {n});
    mir::TADOQuery q(&dm.ADOBazaMirovel);
    q.SetSQL(QStringLiteral("select IDKARTY, Nazwisko from kartoteka order by IDKARTY"));
    q.Open();
    mir::DataSetModel model(&q);
    QTableView widok;
    widok.setModel(&model);
    widok.resize(800, 400);
    widok.setColumnWidth(1, 400);
    widok.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widok));
    ASSERT_EQ(model.rowCount({}), nazwiska.size());
    for (int i = 0; i < nazwiska.size(); ++i) {
        const QModelIndex indeks = model.index(i, 1);
        Najedz(widok.viewport(), widok.visualRect(indeks).center());
        const std::optional<QString> dymek = WidocznyDymek();
        ASSERT_TRUE(dymek.has_value()) << i;
        EXPECT_EQ(dymek->toStdString(), nazwiska[i].toStdString()) << i;
    }
    EXPECT_FALSE(czujnik.Otwarty()) << "a hint opened the file its text names";
}

}  // namespace
