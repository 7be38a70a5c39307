/*
 * Keeps a fixed table of cultures and one process-wide pointer to the chosen one. Lookups hand out
 * references to function-local statics, which are built on first use and then stay at the same
 * address, so the pointer can refer to them without owning anything. SetCurrent resolves a name
 * through Get and Current reads the result; the invariant culture stands in both for an unknown
 * name and for a choice not yet made.
 */
#include "foundation/Culture.h"

#include <vector>

namespace {

using Names = std::array<std::string, 12>;

// Rows are filled by position, so their values must follow the member order of CultureInfo: name,
// decimal mark, short months, full months. January is element 0, which puts March at index 2.
const std::vector<CultureInfo>& cultures() {
    // A month left out of a list would still compile and leave an empty string at its end. The
    // Russian and Polish full names are in the genitive, the form that follows a day number, as in
    // "5 января".
    static const std::vector<CultureInfo> all = {
        {"ru-RU", ',',
         Names{"янв.", "февр.", "мар.", "апр.", "мая", "июн.", "июл.", "авг.", "сент.", "окт.", "нояб.",
               "дек."},
         Names{"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября",
               "октября", "ноября", "декабря"}},
        {"en-US", '.',
         Names{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
         Names{"January", "February", "March", "April", "May", "June", "July", "August", "September",
               "October", "November", "December"}},
        {"de-DE", ',',
         Names{"Jan.", "Feb.", "März", "Apr.", "Mai", "Juni", "Juli", "Aug.", "Sept.", "Okt.", "Nov.",
               "Dez."},
         Names{"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
               "November", "Dezember"}},
        {"fr-FR", ',',
         Names{"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.",
               "déc."},
         Names{"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre",
               "octobre", "novembre", "décembre"}},
        {"es-ES", ',',
         Names{"ene.", "feb.", "mar.", "abr.", "may.", "jun.", "jul.", "ago.", "sept.", "oct.", "nov.",
               "dic."},
         Names{"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre",
               "octubre", "noviembre", "diciembre"}},
        {"pl-PL", ',',
         Names{"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
         Names{"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca", "lipca", "sierpnia", "września",
               "października", "listopada", "grudnia"}},
        {"pt-BR", ',',
         Names{"jan.", "fev.", "mar.", "abr.", "mai.", "jun.", "jul.", "ago.", "set.", "out.", "nov.",
               "dez."},
         Names{"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro",
               "outubro", "novembro", "dezembro"}},
        {"tr-TR", ',',
         Names{"Oca", "Şub", "Mar", "Nis", "May", "Haz", "Tem", "Ağu", "Eyl", "Eki", "Kas", "Ara"},
         Names{"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran", "Temmuz", "Ağustos", "Eylül", "Ekim",
               "Kasım", "Aralık"}},
        {"ja-JP", '.',
         Names{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
         Names{"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"}},
        {"it-IT", ',',
         Names{"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
         Names{"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre",
               "ottobre", "novembre", "dicembre"}},
        {"id-ID", ',',
         Names{"Jan", "Feb", "Mar", "Apr", "Mei", "Jun", "Jul", "Agu", "Sep", "Okt", "Nov", "Des"},
         Names{"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli", "Agustus", "September",
               "Oktober", "November", "Desember"}},
    };
    return all;
}

// Null until SetCurrent runs; afterwards it points to a table row or to the invariant culture.
const CultureInfo* current = nullptr;

} // namespace

// Shares the month names and decimal mark of "en-US" but has an empty name and is no row of the
// table; Get reaches it by falling through.
const CultureInfo& CultureInfo::Invariant() {
    static const CultureInfo invariant{
        "", '.', Names{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        Names{"January", "February", "March", "April", "May", "June", "July", "August", "September",
              "October", "November", "December"}};
    return invariant;
}

// The match is exact and case-sensitive: "en-us" or a bare "de" gives the invariant culture.
const CultureInfo& CultureInfo::Get(std::string_view name) {
    for (const auto& culture : cultures())
        if (culture.name == name) return culture;
    return Invariant();
}

const CultureInfo& CultureInfo::Current() {
    return current ? *current : Invariant();
}

// An unknown name replaces the earlier choice with the invariant culture instead of keeping it.
// The text is needed only during the call, since the pointer goes to the found culture and not to
// the name.
void CultureInfo::SetCurrent(std::string_view name) {
    current = &Get(name);
}
