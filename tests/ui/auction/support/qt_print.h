#pragma once

// GoogleTest prints Qt's strings as their text, not as lists of bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
