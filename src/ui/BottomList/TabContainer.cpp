/*
 * Gathers one tab's list items and sorts them in place. The items are held as plain pointers and
 * never deleted here. AddRange appends without sorting, so Order has to run after the last
 * addition.
 */
#include "ui/BottomList/TabContainer.h"

#include "progression/ListItem.h"

#include <algorithm>
#include <utility>

namespace UI::BottomList {

TabContainer::TabContainer(int tabID, std::vector<ListItems::ListItem*> listItems, std::string tab,
                           std::string selectedTab)
    : tabID(tabID), listItems(std::move(listItems)), tab(std::move(tab)), selectedTab(std::move(selectedTab)) {}

void TabContainer::AddRange(const std::vector<ListItems::ListItem*>& items) {
  listItems.insert(listItems.end(), items.begin(), items.end());
}

void TabContainer::Order() {
  std::stable_sort(listItems.begin(), listItems.end(),
                   [](const ListItems::ListItem* a, const ListItems::ListItem* b) { return a->Order() < b->Order(); });
}

}  // namespace UI::BottomList
