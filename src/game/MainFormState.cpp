#include "game/MainFormState.h"

#include "runtime/Texts.h"

MainFormState::MainFormState() : combo1Text(texts::LevelVeryEasy) {
    label3_.caption = texts::Skip;
    label5_.caption = QStringLiteral("3");
    label5_.fore = colors::Blue;
    label7_.caption = QStringLiteral("100");
    label9_.caption = texts::GiveUp;
    label9_.fore = colors::Red;
    const QString menu[kMenuLabels] = {texts::MenuNewGame, texts::MenuHelp, texts::MenuRecords,
                                       texts::MenuExit};
    for (int k = 0; k < kMenuLabels; ++k) {
        label8_[std::size_t(k)].caption = menu[k];
        label8_[std::size_t(k)].fore = colors::Blue;
    }
}

LabelState& MainFormState::mutableLabel(Control control, int index) {
    switch (control) {
    case Control::Label1:
        return label1_.at(std::size_t(index));
    case Control::Label2:
        return label2_.at(std::size_t(index));
    case Control::Label8:
        return label8_.at(std::size_t(index));
    case Control::Label3:
        return label3_;
    case Control::Label5:
        return label5_;
    case Control::Label7:
        return label7_;
    case Control::Label9:
        break;
    }
    return label9_;
}

const LabelState& MainFormState::label(Control control, int index) const {
    return const_cast<MainFormState*>(this)->mutableLabel(control, index);
}

bool MainFormState::setBackColor(Control control, int index, VbColor color) {
    LabelState& l = mutableLabel(control, index);
    if (l.back == color)
        return false;
    l.back = color;
    changed(control, index);
    return true;
}

bool MainFormState::setForeColor(Control control, int index, VbColor color) {
    LabelState& l = mutableLabel(control, index);
    if (l.fore == color)
        return false;
    l.fore = color;
    changed(control, index);
    return true;
}

bool MainFormState::setVisible(Control control, int index, bool visible) {
    LabelState& l = mutableLabel(control, index);
    if (l.visible == visible)
        return false;
    l.visible = visible;
    changed(control, index);
    return true;
}

bool MainFormState::setCaption(Control control, int index, const QString& caption) {
    LabelState& l = mutableLabel(control, index);
    if (l.caption == caption)
        return false;
    l.caption = caption;
    changed(control, index);
    return true;
}
