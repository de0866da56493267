#pragma once
// Audio notes of a visit: a wave file written by our own small RIFF writer (PCM, 44,100 Hz, two channels,
// 16 bits) and a recorder that feeds it from a sound source. The source is a small interface so that the
// recorder runs without a sound card; the program's source is Qt Multimedia's default audio input.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QFile;

namespace nagranie {

constexpr int CzestotliwoscHz = 44100;
constexpr int Kanaly = 2;
constexpr int BityProbki = 16;
constexpr int BajtyRamki = Kanaly * BityProbki / 8;

/// Writes a PCM wave file to a temporary name in the target's folder; the header's sizes are filled in
/// when it ends, and only a whole file takes the target's name. Destroyed without Zakoncz, it leaves
/// nothing behind.
class ZapisWav {
public:
    ZapisWav();
    ~ZapisWav();
    ZapisWav(const ZapisWav&) = delete;
    ZapisWav& operator=(const ZapisWav&) = delete;

    /// Starts a temporary file in `folder`. False with Blad() when the folder refuses it.
    bool Otworz(const QString& folder);
    /// Appends whole frames; a trailing part of a frame waits for the rest. False (and every later call
    /// false) once a write failed or the file would outgrow what the header can say.
    bool Dopisz(const QByteArray& dane);
    /// Completes the header and gives the file the name `cel` (an existing file of that name is replaced).
    /// False with Blad() when anything failed; nothing is then left under either name.
    bool Zakoncz(const QString& cel);
    /// Drops the temporary file.
    void Porzuc();
    qint64 Ramki() const { return m_bajty / BajtyRamki; }
    bool Otwarty() const;
    QString Blad() const { return m_blad; }

    /// The 44-byte header of a file of `bajtyDanych` bytes of samples.
    static QByteArray Naglowek(quint32 bajtyDanych);

private:
    std::unique_ptr<QFile> m_plik;
    QByteArray m_reszta;
    qint64 m_bajty = 0;
    bool m_blad_zapisu = false;
    QString m_blad;
};

/// Where the samples come from: 16-bit little-endian stereo frames at 44,100 Hz, handed to `Dane`.
class ZrodloDzwieku {
public:
    virtual ~ZrodloDzwieku() = default;
    enum class Start { Dziala, BrakUrzadzenia, Format };
    /// Opens the device and starts; with Format `blad` says why the device refused.
    virtual Start Uruchom(QString& blad) = 0;
    virtual void Wstrzymaj() = 0;
    virtual void Wznow() = 0;
    virtual void Zatrzymaj() = 0;
    std::function<void(const QByteArray&)> Dane;
};

/// The default recording device through Qt Multimedia (QAudioSource, Int16 stereo 44,100 Hz).
std::unique_ptr<ZrodloDzwieku> UtworzZrodloSystemowe();

/// One recording: started, paused and continued, then saved under a name or dropped.
class Nagrywanie {
public:
    explicit Nagrywanie(std::unique_ptr<ZrodloDzwieku> zrodlo);
    ~Nagrywanie();

    enum class Start { Dziala, BrakUrzadzenia, Format, BrakPliku };
    /// Opens the temporary file in `folder` and starts the source; on anything but Dziala nothing runs
    /// and `blad` says why.
    Start Uruchom(const QString& folder, QString& blad);
    void Pauza();
    void Wznow();
    bool Wstrzymane() const { return m_wstrzymane; }
    bool Trwa() const { return m_trwa; }
    /// Stops the source; with `zapisz` the file takes the name `cel` and true means it was written whole.
    /// Without it the samples are dropped.
    bool Zakoncz(bool zapisz, const QString& cel);
    qint64 Ramki() const { return m_zapis.Ramki(); }

private:
    std::unique_ptr<ZrodloDzwieku> m_zrodlo;
    ZapisWav m_zapis;
    bool m_trwa = false;
    bool m_wstrzymane = false;
};

}  // namespace nagranie
