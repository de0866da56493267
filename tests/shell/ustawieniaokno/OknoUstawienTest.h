#pragma once
// The fixture of the settings-window tests: a temporary data folder, the settings at their defaults,
// recording services, printers in memory, and a window of its own (not the registry's) with its messages
// and questions recorded.
#include "common/ZapisKomunikatow.h"
#include "common/FakeUslugi.h"
#include "common/UruchomProgram.h"
#include "data/util/Pliki.h"
#include "data/widgets/PytaniaIKomunikaty.h"
#include "shell/Globalne.h"
#include "shell/Podajniki.h"
#include "shell/Ustawienia.h"
#include "shell/ui/UstawieniaProgramu.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

#include <memory>

namespace testy {

/// Messages recorded; questions answered Yes unless a test says otherwise.
class Komunikaty : public wspolne::ZapisKomunikatow {
public:
    Komunikaty() : ZapisKomunikatow(true) {}
};

inline QByteArray Bajty(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<brak>");
    return f.readAll();
}

inline void ZapiszPlik(const QString& sciezka, const QByteArray& bajty)
{
    QFile f(sciezka);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << sciezka.toStdString();
    ASSERT_EQ(f.write(bajty), bajty.size());
}

/// Runs a program of the system; returns its standard output (trimmed). A failure fails the test.
inline QString Uruchom(const QString& program, const QStringList& argumenty)
{
    return QString::fromUtf8(wspolne::UruchomProgram(program, argumenty)).trimmed();
}

class OknoUstawien : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        staryFolder_ = mir::Foldery().FolderDanych;
        mir::Foldery().FolderDanych = tmp.path() + QLatin1Char('/');
        auto s = std::make_unique<mir::InMemorySecretStore>();
        sejf = s.get();
        mir::UstawSejf(std::move(s));
        WyzerujUstawienia();
        NoweOkno();
    }
    void TearDown() override
    {
        okno.reset();
        mir::UstawSejf(nullptr);
        mir::Foldery().FolderDanych = staryFolder_;
        WyzerujUstawienia();
    }

    static void WyzerujUstawienia()
    {
        Ust = Ustawienia();
        mir::KoloryRezerwacji() = KoloryStatusowRezerwacji();
        mir::RezCustoms() = RezCustomsList();
    }

    void NoweOkno()
    {
        okno = std::make_unique<TFormUstawienia>();
        okno->Komunikaty = &k;
        okno->Sterownik = &drukarki;
    }

    template <class T = QWidget>
    T* K(const QString& nazwa)
    {
        T* w = okno->findChild<T*>(nazwa);
        EXPECT_NE(w, nullptr) << nazwa.toStdString();
        return w;
    }

    /// Shows the window as the program does before exec(): every showing refills the controls.
    void Pokaz()
    {
        okno->show();
        QCoreApplication::processEvents();
    }
    void Zapisz() { QTest::mouseClick(okno->Button1, Qt::LeftButton); }
    QString Plik(const char* nazwa) const { return tmp.filePath(QString::fromLatin1(nazwa)); }

    QTemporaryDir tmp;
    FakeUslugi uslugi;
    Komunikaty k;
    mir::SterownikDrukarekWPamieci drukarki;
    std::unique_ptr<TFormUstawienia> okno;
    mir::InMemorySecretStore* sejf = nullptr;  // the window's store, owned by the program's slot

private:
    QString staryFolder_;
};

}  // namespace testy
