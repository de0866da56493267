#pragma once
// The visit window's patient sections as the layout file keeps them per work station: sections "Sekcja"
// (shown, default true) and "Height" (pixels, default -1 for the section's first height), keys station id +
// "_" + index 0 to 4 (description, diagnoses, past diseases, drug allergies, remarks).
#include <QtCore/QString>

#include <array>

struct UkladSekcji {
    static constexpr int Liczba = 5;
    std::array<bool, Liczba> Widoczna{{true, true, true, true, true}};
    std::array<int, Liczba> Wysokosc{{-1, -1, -1, -1, -1}};
};

/// The station's layout; a missing or unreadable file, or a station without keys, gives the defaults.
UkladSekcji CzytajUkladSekcji(const QString& plik, int idStanowiska);
