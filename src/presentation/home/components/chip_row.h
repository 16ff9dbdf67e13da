#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <optional>

class QHBoxLayout;
class QPushButton;

// A horizontally scrolling row of filter chips, 60 logical pixels high. The
// chip whose id is the selected one is filled with the brand colour.
class ChipRow : public QScrollArea
{
    Q_OBJECT
public:
    struct Chip {
        int id = 0;
        QString label;

        bool operator==(const Chip&) const = default;
    };

    static constexpr int rowHeight = 60;

    explicit ChipRow(QWidget* parent = nullptr);

    // Rebuilds the chips only when the list changed.
    void setChips(const QList<Chip>& chips, std::optional<int> selectedId);

    QList<QPushButton*> chipButtons() const { return m_buttons; }

Q_SIGNALS:
    void chipClicked(int id);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void highlight(std::optional<int> selectedId);

    QList<Chip> m_chips;
    QList<QPushButton*> m_buttons;
    QHBoxLayout* m_layout;
};
