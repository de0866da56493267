#pragma once
// PDF attachments of the mail tests: a one-page PDF written by Qt, the check that qpdf finds a copy
// password-protected, and the files left in this run's folder of protected copies.
#include "data/net/SiecTestowa.h"
#include "messaging/SzyfrowaniePDF.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QFont>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

namespace zalaczniki_pdf {

/// A one-page PDF saying `tekst`.
inline QString Pdf(const QString& sciezka, const QString& tekst)
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QPdfWriter w(sciezka);
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 14));
    p.drawText(QPointF(200, 400), tekst);
    p.end();
    return sciezka;
}

inline bool WymagaHasla(const QString& pdf)
{
    return testsiec::Uruchom(QStringLiteral("qpdf"), {QStringLiteral("--requires-password"), pdf}).kod == 0;
}

/// The files in this run's folder of protected copies, sorted.
inline QStringList KopieWFolderze()
{
    const QString proba = mir::KopiaChroniona(QStringLiteral("/x/proba.pdf"));
    const QDir folder = QFileInfo(QFileInfo(proba).path()).dir();
    mir::UsunKopieChroniona(proba);
    QStringList pliki;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& p : QDir(f.filePath()).entryList(QDir::Files))
            pliki << p;
    pliki.sort();
    return pliki;
}

}  // namespace zalaczniki_pdf
