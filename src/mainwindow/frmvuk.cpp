/*
 * Lays out the squares, the preview cells and the controls of a design table as child widgets, and
 * wires them to the game in form_, whose state the labels show. Pointer, click and combo events go
 * to the game's handlers or to the pointer feedback functions; these alter the state, and the
 * state reports back through controlChanged, which refreshes the one label concerned. The widgets
 * must exist before the window registers as observer, and the first piece is dealt after that.
 * Records, help and giving up go through dialogs_ instead.
 */
#include "mainwindow/frmvuk.h"

#include "mainwindow/ControlTable.h"
#include "mainwindow/PointerFeedback.h"
#include "records/frmbre.h"
#include "runtime/Dialogs.h"
#include "runtime/Picture.h"
#include "runtime/Texts.h"
#include "runtime/Twips.h"
#include "runtime/widgets/FlatComboStyle.h"
#include "runtime/widgets/FormLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>

#include <cstring>

namespace {
constexpr Qt::Alignment kCaptionAlignment = Qt::AlignHCenter | Qt::AlignTop;

std::int16_t buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return mouse_button::Left;
    case Qt::RightButton:
        return mouse_button::Right;
    case Qt::MiddleButton:
        return mouse_button::Middle;
    default:
        return 8; // any other button: only the preview is repainted
    }
}

// Both colours are resolved against the untouched palette before either role is overwritten, so
// the second cannot depend on the first.
void setColors(QWidget* widget, VbColor fore, VbColor back) {
    QPalette pal = widget->palette();
    const QColor text = toQColor(fore, pal);
    const QColor base = toQColor(back, pal);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Base, base);
    widget->setPalette(pal);
}
} // namespace

frmvuk::frmvuk(RandomSource& random, Dialogs& dialogs) : dialogs_(dialogs), form_(random, dialogs) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(texts::MainCaption);
    resize(kClientWidth, kClientHeight);
    // The window may be made smaller, never larger than designed.
    setMaximumSize(kClientWidth, kClientHeight);
    buildControls();
    // Registered after buildControls, because controlChanged dereferences the label pointers, and
    // before the first deal, so that the changes it makes reach the labels.
    form_.state.setObserver(this);

    // The Load event.
    setPicture(loadPicture(texts::PictureFileName));
    form_.DealPiece();
    form_.Tecdet();
}

frmvuk::~frmvuk() {
    // The child widgets are deleted later, by the base class, while form_ goes first as a member;
    // unhooking here keeps a late state change from calling into a half-destroyed window.
    form_.state.setObserver(nullptr);
}

FormLabel* frmvuk::addLabel(LabelView state, const QRect& geometry, const QFont& font) {
    return new FormLabel(this, state, geometry, font, kCaptionAlignment);
}

void frmvuk::buildControls() {
    MainFormState& state = form_.state;
    const QFont windowFont = designFont(FontId::Window);
    setFont(windowFont);

    // A press passes only its button on, not the square. The game learns the square from
    // Label1_MouseMove, so both handlers have to stay connected.
    for (int i = 0; i < kSquares; ++i) {
        FormLabel* square = addLabel(state.view(Control::Label1, i), squareRect(i), windowFont);
        const auto index = std::int16_t(i);
        square->onMouseMove = [this, index] { form_.Label1_MouseMove(index); };
        square->onMouseDown = [this](Qt::MouseButton button) { Label1_MouseDown(button); };
        squares_[std::size_t(i)] = square;
    }
    for (int j = 0; j < kPreviewCells; ++j)
        preview_[std::size_t(j)] =
            addLabel(state.view(Control::Label2, j), previewCellRect(j), windowFont);

    // The lambdas below outlive this local table, so they capture copies such as k and never the
    // loop's design.
    const auto controls = mainWindowControls();
    for (const ControlSpec& design : controls) {
        const QRect geometry = twipsRect(design.left, design.top, design.width, design.height);
        const QFont font = designFont(design.font);
        QWidget* widget = nullptr;
        switch (design.kind) {
        case ControlKind::Label: {
            LabelView look{};
            if (design.bound) {
                look = state.view(*design.bound, design.index);
            } else {
                // A label bound to no Control has no entry in the game's state. Its look is stored
                // in designLabels_ and viewed from there, and controlChanged never refreshes it.
                designLabels_.push_back({design.back, design.fore, design.caption, true});
                look = designLabels_.back().view();
            }
            FormLabel* label = addLabel(look, geometry, font);
            widget = label;
            // An unbound label's empty optional equals no Control, so it falls through all these
            // branches and gets no handler and no member pointer.
            if (design.bound == Control::Label3) {
                label3_ = label;
                label->onMouseMove = [this] { Label3_MouseMove(form_.state); };
                label->onClick = [this] { form_.Label3_Click(); };
            } else if (design.bound == Control::Label5) {
                label5_ = label;
            } else if (design.bound == Control::Label7) {
                label7_ = label;
            } else if (design.bound == Control::Label9) {
                label9_ = label;
                label->onMouseMove = [this] { Label9_MouseMove(form_.state); };
                label->onClick = [this] { Label9_Click(); };
            } else if (design.bound == Control::Label8) {
                const int k = design.index;
                menu_[std::size_t(k)] = label;
                label->onMouseMove = [this, k] { Label8_MouseMove(form_.state, k); };
                label->onClick = [this, k] { Label8_Click(k); };
            }
            break;
        }
        case ControlKind::ComboBox: {
            combo1_ = new QComboBox(this);
            combo1_->setFont(font);
            combo1_->setEditable(true);
            combo1_->addItems(
                {texts::LevelVeryEasy, texts::LevelEasy, texts::LevelHard, texts::LevelVeryHard});
            // A typed text stays as typed: no completion, never added to the list, and Return
            // is not a pick.
            combo1_->setCompleter(nullptr);
            combo1_->setInsertPolicy(QComboBox::NoInsert);
            combo1_->setEditText(design.caption);
            // QWidget::setStyle does not take ownership; making the combo box the parent is what
            // deletes the style along with it.
            auto* flat = new FlatComboStyle;
            flat->setParent(combo1_);
            combo1_->setStyle(flat);
            combo1_->lineEdit()->installEventFilter(this);
            // Connected after the items and the starting text are set, so filling the box does not
            // write to combo1Text. On a pick Qt updates the edit text before it emits activated,
            // so Combo1_Click already finds the chosen text in the state.
            connect(combo1_, &QComboBox::editTextChanged, this,
                    [this](const QString& text) { form_.state.combo1Text = text; });
            connect(combo1_, &QComboBox::activated, this, [this] { form_.Combo1_Click(); });
            widget = combo1_;
            break;
        }
        case ControlKind::TextBox: {
            text2_ = new QTextEdit(this);
            text2_->setReadOnly(true);
            // Has to follow setReadOnly, which resets the interaction flags and would drop the
            // keyboard selection again.
            text2_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
            text2_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            text2_->setFrameStyle(QFrame::Box | QFrame::Plain);
            text2_->setLineWidth(1);
            text2_->setFont(font);
            text2_->document()->setDocumentMargin(1);
            text2_->setPlainText(
                QString(design.caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
            // Alignment belongs to each paragraph, so the whole text is selected and the format
            // merged into every block. This needs the text to be in place already.
            QTextCursor cursor(text2_->document());
            cursor.select(QTextCursor::Document);
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.mergeBlockFormat(centred);
            text2_->setTextCursor(QTextCursor(text2_->document()));
            widget = text2_;
            break;
        }
        }
        // The menu labels share one design name, so the index is appended to tell them apart:
        // Label8 with index 2 becomes "Label82". control() rebuilds the same string, so the two
        // must change together.
        widget->setObjectName(
            QString::fromLatin1(design.name) +
            (design.bound == Control::Label8 ? QString::number(design.index) : QString()));
        widget->setGeometry(geometry);
        // Labels are left out because their colours come from their view and can change during
        // play; the boxes take theirs from the design once.
        if (design.kind != ControlKind::Label) {
            setColors(widget, design.fore, design.back);
            // Pointer moves over a box belong to the box, not to the window behind it.
            widget->setAttribute(Qt::WA_NoMousePropagation);
        }
        if (!design.toolTip.isEmpty())
            widget->setToolTip(design.toolTip);
    }
    // The credits box comes first in the tab order and holds the focus at start.
    setTabOrder(text2_, combo1_);
    text2_->setFocus();

    onMouseMove = [this] { Form_MouseMove(form_.state); };
}

// The index counts only for Label1, Label2 and Label8, and must be valid for them; the single
// labels ignore it. Label9 leaves the switch so that every path ends in a return.
FormLabel* frmvuk::label(Control control, int index) const {
    switch (control) {
    case Control::Label1:
        return square(index);
    case Control::Label2:
        return previewCell(index);
    case Control::Label3:
        return label3_;
    case Control::Label5:
        return label5_;
    case Control::Label7:
        return label7_;
    case Control::Label8:
        return menu_[std::size_t(index)];
    case Control::Label9:
        break;
    }
    return label9_;
}

// Squares and preview cells get no object name, so they are taken from their arrays; the rest are
// looked up by name among the direct children. An unknown name gives null.
QWidget* frmvuk::control(const char* name, int index) const {
    if (std::strcmp(name, "Label1") == 0)
        return square(index);
    if (std::strcmp(name, "Label2") == 0)
        return previewCell(index);
    const QString objectName =
        QString::fromLatin1(name) +
        (std::strcmp(name, "Label8") == 0 ? QString::number(index) : QString());
    return findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly);
}

void frmvuk::controlChanged(Control control, int index) {
    label(control, index)->sync();
}

void frmvuk::Label1_MouseDown(Qt::MouseButton button) {
    form_.Label1_MouseDown(buttonNumber(button));
}

// The indexes are the menu positions: 0 starts a new game, 1 shows the help, 2 the records, 3
// closes the window, which also deletes it through WA_DeleteOnClose.
void frmvuk::Label8_Click(int index) {
    if (index == 0)
        form_.NewGame();
    if (index == 2)
        ShowRecords(dialogs_);
    if (index == 1)
        dialogs_.rtcMsgBox(texts::HelpText);
    if (index == 3)
        close();
}

// The result handed on is the caption Label7 holds in the state at this moment, not a fresh count.
void frmvuk::Label9_Click() {
    GiveUp(dialogs_, form_.state.label(Control::Label7).caption);
}

// Just the maximised bit is cleared, so other state bits survive. The call raises a second
// WindowStateChange, but the bit is off by then and the recursion ends.
void frmvuk::changeEvent(QEvent* event) {
    // The window keeps its designed size: it does not stay maximised.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
    FormWindow::changeEvent(event);
}

// Return in an editable combo box can emit activated when the text matches an item, which would
// run Combo1_Click. Swallowing both Return keys leaves picking from the list as the way to trigger
// it.
bool frmvuk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == combo1_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return FormWindow::eventFilter(watched, event);
}

void frmvuk::paintSurface(QPainter& painter) {
    // The frame lines along the outer borders of the field, seen where edge squares are open.
    painter.setPen(toQColor(colors::SystemWindowText, palette()));
    // The side spans 3360 - 210 = 3150 twips. Each corner is converted once and reused, so the
    // four lines meet exactly.
    const int a = twips(210);
    const int b = twips(3360);
    painter.drawLine(a, a, b, a);
    painter.drawLine(b, b, b, a);
    painter.drawLine(a, a, a, b);
    painter.drawLine(a, b, b, b);
}
