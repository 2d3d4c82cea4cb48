#pragma once

// What a proxy that keeps something worked out from its source's rows (their ranks, which of
// them pass the filters) listens to before the base class does: every signal that resets the
// source, changes its layout or inserts, removes or moves rows, the "about to" ones included.

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QObject>

#include <vector>

namespace hubui::auc {

// Connects `changed` to each of those signals of `model`, with `receiver` as the context.
template <typename Changed>
std::vector<QMetaObject::Connection> connect_row_changes(const QAbstractItemModel* model, const QObject* receiver,
                                                         const Changed& changed) {
    using Model = QAbstractItemModel;
    return {
        QObject::connect(model, &Model::layoutAboutToBeChanged, receiver, changed),
        QObject::connect(model, &Model::layoutChanged, receiver, changed),
        QObject::connect(model, &Model::modelAboutToBeReset, receiver, changed),
        QObject::connect(model, &Model::modelReset, receiver, changed),
        QObject::connect(model, &Model::rowsAboutToBeInserted, receiver, changed),
        QObject::connect(model, &Model::rowsInserted, receiver, changed),
        QObject::connect(model, &Model::rowsAboutToBeRemoved, receiver, changed),
        QObject::connect(model, &Model::rowsRemoved, receiver, changed),
        QObject::connect(model, &Model::rowsAboutToBeMoved, receiver, changed),
        QObject::connect(model, &Model::rowsMoved, receiver, changed),
    };
}

}  // namespace hubui::auc
