#ifndef PELKOR_CONVERSION_ISBN_SEPARATOR_H_
#define PELKOR_CONVERSION_ISBN_SEPARATOR_H_

// Whether `c` may stand between two groups of an ISBN as catalogues and picture names write it:
// hyphen-minus, hyphen, non-breaking hyphen, figure dash, en dash (word processors turn " - " into
// one), minus sign, space and no-break space.
bool is_isbn_separator(char32_t c);

#endif  // PELKOR_CONVERSION_ISBN_SEPARATOR_H_
