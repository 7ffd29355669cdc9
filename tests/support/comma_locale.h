#pragma once
// A comma-decimal locale (German) for the span of a test, as a desktop may set it: the C
// library's (printf, atof) and the C++ global one. The tests that use it fail when the
// locale is not installed (scripts/setup installs locales-all), rather than pass without
// having looked.

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <string>

class CommaLocale {
public:
    CommaLocale() {
        const char* old = std::setlocale(LC_ALL, nullptr);
        saved = old != nullptr ? old : "C";
        active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (active) {
            savedGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
        }
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, saved.c_str());
        std::locale::global(savedGlobal);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // True once the locale is in force and formats with a comma.
    bool Active() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 0.5);
        return active && std::string(text) == "0,5";
    }

private:
    std::string saved;
    std::locale savedGlobal = std::locale::classic();
    bool active = false;
};

#define ASSERT_COMMA_LOCALE(locale)                                                                \
    ASSERT_TRUE((locale).Active()) << "de_DE.UTF-8 is not installed (scripts/setup: locales-all)"
