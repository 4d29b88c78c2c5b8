#pragma once

// The English translation installed for a scope (or until Remove()), for
// tests that check a window or a report in both languages.
#include <QCoreApplication>
#include <QTranslator>

class TEnglishTexts
{
public:
    explicit TEnglishTexts(bool english = true) : m_wanted(english)
    {
        if (english && m_translator.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~TEnglishTexts() { Remove(); }
    TEnglishTexts(const TEnglishTexts &) = delete;
    TEnglishTexts &operator=(const TEnglishTexts &) = delete;

    // False when English was asked for and could not be installed.
    bool Ready() const { return !m_wanted || m_installed; }
    void Remove()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }

private:
    QTranslator m_translator;
    bool m_wanted;
    bool m_installed = false;
};
