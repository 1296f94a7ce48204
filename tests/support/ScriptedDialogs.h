// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Boxes for tests: they record what they were asked to show and answer from a script.

#include "forms/Dialogs.h"

#include <QStringList>

#include <functional>

namespace vuklan {

class ScriptedDialogs final : public Dialogs {
public:
    QStringList messages; // every message box, in order
    QStringList prompts;  // every input box, in order
    QStringList answers;  // what the input boxes give, in order; none left: Cancel
    // Runs while a box is open, to look at the game as the player sees it then.
    std::function<void(const QString& text)> whileOpen;

    void message(const QString& prompt) override {
        messages << prompt;
        if (whileOpen)
            whileOpen(prompt);
    }
    QString askText(const QString& prompt) override {
        prompts << prompt;
        if (whileOpen)
            whileOpen(prompt);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

} // namespace vuklan
