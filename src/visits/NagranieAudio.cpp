/*
 * Records sound into a wave file that appears under its final name only once it is complete.
 * Nagrywanie opens a ZapisWav, then starts a ZrodloDzwieku, whose Dane callback passes each block
 * of samples to ZapisWav::Dopisz. The writer starts with a header of size zero, counts the bytes
 * it stores in m_bajty, and on Zakoncz rewrites the header and renames the file. The flags m_trwa
 * and m_wstrzymane decide whether a delivered block is kept, so the order in which they change
 * around the calls to the source matters.
 */
#include "visits/NagranieAudio.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>
#include <QtCore/QtEndian>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

#include <cstdio>
#include <unistd.h>

namespace nagranie {

namespace {

constexpr int DlugoscNaglowka = 44;
/// The RIFF size field holds the data and 36 bytes of header in 32 bits.
constexpr qint64 NajwiecejDanych = qint64(0xFFFFFFFFu) - 36;

// Wave files store numbers with the low byte first, so the bytes are laid out explicitly and do
// not depend on the processor.
void Dopisz32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void Dopisz16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

}  // namespace

ZapisWav::ZapisWav() = default;

ZapisWav::~ZapisWav()
{
    Porzuc();
}

bool ZapisWav::Otwarty() const
{
    return m_plik && m_plik->isOpen();
}

QByteArray ZapisWav::Naglowek(quint32 bajtyDanych)
{
    QByteArray b;
    b.reserve(DlugoscNaglowka);
    b.append("RIFF", 4);
    // The RIFF size leaves out its own 8-byte start: 44 - 8 = 36 bytes of header, plus the
    // samples. Dopisz keeps the data within NajwiecejDanych, so this sum does not wrap around 32
    // bits.
    Dopisz32(b, bajtyDanych + 36);
    b.append("WAVEfmt ", 8);
    Dopisz32(b, 16);
    Dopisz16(b, 1);  // PCM
    Dopisz16(b, Kanaly);
    Dopisz32(b, CzestotliwoscHz);
    // Bytes per second: 44100 frames of 4 bytes make 176400.
    Dopisz32(b, CzestotliwoscHz * BajtyRamki);
    Dopisz16(b, BajtyRamki);
    Dopisz16(b, BityProbki);
    b.append("data", 4);
    Dopisz32(b, bajtyDanych);
    return b;
}

bool ZapisWav::Otworz(const QString& folder)
{
    Porzuc();
    m_blad.clear();
    m_blad_zapisu = false;
    m_bajty = 0;
    m_reszta.clear();
    // In the target's folder, so that the finished file takes its name by a rename on the same disk.
    auto plik = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral(".nagranie_XXXXXX.tmp")));
    if (!plik->open()) {
        m_blad = plik->errorString();
        return false;
    }
    // The placeholder takes up the first 44 bytes, so samples can follow at once and Zakoncz can
    // overwrite it in place with the real sizes.
    const QByteArray n = Naglowek(0);
    if (plik->write(n) != n.size()) {
        m_blad = plik->errorString();
        return false;
    }
    // The file becomes a member only after its header is written, so Otwarty implies a header. On
    // the failures above the local object goes out of scope and removes its file.
    m_plik = std::move(plik);
    return true;
}

bool ZapisWav::Dopisz(const QByteArray& dane)
{
    if (!Otwarty() || m_blad_zapisu)
        return false;
    m_reszta.append(dane);
    // A frame is 4 bytes. With 10 bytes waiting, 8 are written and 2 stay in m_reszta for the next
    // block, so left and right samples cannot change places.
    const qint64 cale = m_reszta.size() - m_reszta.size() % BajtyRamki;
    if (cale == 0)
        return true;
    // Checked before writing, so m_bajty stays small enough for the quint32 conversion in Zakoncz.
    if (m_bajty + cale > NajwiecejDanych) {
        m_blad_zapisu = true;
        m_blad = QStringLiteral("Nagranie przekroczyło największy rozmiar pliku dźwiękowego.");
        return false;
    }
    if (m_plik->write(m_reszta.constData(), cale) != cale) {
        m_blad_zapisu = true;
        m_blad = m_plik->errorString();
        return false;
    }
    m_bajty += cale;
    m_reszta.remove(0, int(cale));
    return true;
}

bool ZapisWav::Zakoncz(const QString& cel)
{
    if (!Otwarty()) {
        if (m_blad.isEmpty())
            m_blad = QStringLiteral("Nagranie nie zostało rozpoczęte.");
        return false;
    }
    bool ok = !m_blad_zapisu;
    const QByteArray n = Naglowek(quint32(m_bajty));
    // The order matters: the header goes in at offset 0, flush hands Qt's buffer to the system,
    // and fsync waits for the disk. Only then may the file be renamed, or a crash could leave the
    // final name on incomplete data. The first failure skips the remaining steps.
    ok = ok && m_plik->seek(0) && m_plik->write(n) == n.size() && m_plik->flush() && ::fsync(m_plik->handle()) == 0;
    const QString tymczasowy = m_plik->fileName();
    // The system's rename is used because it replaces an existing target in one step, while
    // QFile::rename refuses to overwrite.
    if (ok)
        ok = std::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(cel).constData()) == 0;
    if (!ok) {
        if (m_blad.isEmpty())
            m_blad = m_plik->errorString().isEmpty() ? QStringLiteral("Nie można zapisać pliku: ") + cel
                                                     : m_plik->errorString();
        Porzuc();
        return false;
    }
    // The file no longer has its temporary name, so automatic removal is switched off before the
    // object goes. The cast holds because Otworz puts nothing but a QTemporaryFile into m_plik.
    static_cast<QTemporaryFile*>(m_plik.get())->setAutoRemove(false);
    m_plik->close();
    m_plik.reset();
    return true;
}

void ZapisWav::Porzuc()
{
    m_plik.reset();  // a temporary file removes itself
    m_reszta.clear();
}

// ---- the system's recording device -------------------------------------------------------------------

namespace {

class ZrodloSystemowe : public ZrodloDzwieku {
public:
    Start Uruchom(QString& blad) override
    {
        const QAudioDevice urzadzenie = QMediaDevices::defaultAudioInput();
        if (urzadzenie.isNull())
            return Start::BrakUrzadzenia;
        QAudioFormat f;
        f.setSampleRate(CzestotliwoscHz);
        f.setChannelCount(Kanaly);
        f.setSampleFormat(QAudioFormat::Int16);
        if (!urzadzenie.isFormatSupported(f)) {
            blad = QStringLiteral("Urządzenie nagrywające nie obsługuje formatu: PCM, 44100 Hz, 2 kanały, 16 bitów.");
            return Start::Format;
        }
        m_zrodlo = std::make_unique<QAudioSource>(urzadzenie, f);
        m_we = m_zrodlo->start();
        if (!m_we || m_zrodlo->error() != QAudio::NoError) {
            blad = QStringLiteral("Nie można rozpocząć nagrywania w formacie PCM, 44100 Hz, 2 kanały, 16 bitów.");
            m_zrodlo.reset();
            m_we = nullptr;
            return Start::Format;
        }
        // The device itself is the context object, so the connection ends when the device is
        // destroyed and the captured pointer is not used after that.
        QObject::connect(m_we, &QIODevice::readyRead, m_we, [this] {
            const QByteArray d = m_we->readAll();
            if (Dane && !d.isEmpty())
                Dane(d);
        });
        return Start::Dziala;
    }
    void Wstrzymaj() override
    {
        if (m_zrodlo)
            m_zrodlo->suspend();
    }
    void Wznow() override
    {
        if (m_zrodlo)
            m_zrodlo->resume();
    }
    void Zatrzymaj() override
    {
        if (!m_zrodlo)
            return;
        // What the device still holds belongs to the recording.
        if (m_we) {
            // Read before stop, while the device still exists. Samples left over from a pause are
            // read but not passed on, and the state has to be asked before stop changes it.
            const QByteArray d = m_we->readAll();
            if (Dane && !d.isEmpty() && m_zrodlo->state() != QAudio::SuspendedState)
                Dane(d);
        }
        m_zrodlo->stop();
        m_zrodlo.reset();
        m_we = nullptr;
    }

private:
    std::unique_ptr<QAudioSource> m_zrodlo;
    // Belongs to the QAudioSource, so it is set to null wherever m_zrodlo is reset and is not
    // deleted here.
    QIODevice* m_we = nullptr;
};

}  // namespace

std::unique_ptr<ZrodloDzwieku> UtworzZrodloSystemowe()
{
    return std::make_unique<ZrodloSystemowe>();
}

// ---- the recorder ---------------------------------------------------------------------------------------

Nagrywanie::Nagrywanie(std::unique_ptr<ZrodloDzwieku> zrodlo) : m_zrodlo(std::move(zrodlo))
{
    if (m_zrodlo)
        m_zrodlo->Dane = [this](const QByteArray& d) {
            // A device that still delivers while paused would otherwise fill the gap.
            if (m_trwa && !m_wstrzymane)
                m_zapis.Dopisz(d);
        };
}

Nagrywanie::~Nagrywanie()
{
    // The source has to stop here, while m_zapis still exists. Members are destroyed in reverse
    // order, so m_zapis goes before m_zrodlo, whose callback writes into it.
    if (m_trwa)
        Zakoncz(false, QString());
}

Nagrywanie::Start Nagrywanie::Uruchom(const QString& folder, QString& blad)
{
    if (m_trwa)
        Zakoncz(false, QString());
    if (!m_zrodlo)
        return Start::BrakUrzadzenia;
    if (!m_zapis.Otworz(folder)) {
        blad = m_zapis.Blad();
        return Start::BrakPliku;
    }
    // Set before the source starts, because a block delivered during Uruchom would be dropped by
    // the callback if m_trwa were still false. It is taken back if the start fails.
    m_trwa = true;
    m_wstrzymane = false;
    const ZrodloDzwieku::Start s = m_zrodlo->Uruchom(blad);
    if (s == ZrodloDzwieku::Start::Dziala)
        return Start::Dziala;
    m_trwa = false;
    m_zapis.Porzuc();
    return s == ZrodloDzwieku::Start::BrakUrzadzenia ? Start::BrakUrzadzenia : Start::Format;
}

void Nagrywanie::Pauza()
{
    if (!m_trwa || m_wstrzymane)
        return;
    // The source is paused before the flag is set, so samples it hands over during this call are
    // still recorded. Wznow clears the flag first for the same reason.
    m_zrodlo->Wstrzymaj();
    m_wstrzymane = true;
}

void Nagrywanie::Wznow()
{
    if (!m_trwa || !m_wstrzymane)
        return;
    m_wstrzymane = false;
    m_zrodlo->Wznow();
}

bool Nagrywanie::Zakoncz(bool zapisz, const QString& cel)
{
    if (!m_trwa) {
        m_zapis.Porzuc();
        return false;
    }
    // Zatrzymaj may hand over a last block through the callback, which accepts it only while
    // m_trwa is set. Clearing the flag first would cut the end off the recording.
    m_zrodlo->Zatrzymaj();
    m_trwa = false;
    m_wstrzymane = false;
    if (!zapisz) {
        m_zapis.Porzuc();
        return false;
    }
    return m_zapis.Zakoncz(cel);
}

}  // namespace nagranie
