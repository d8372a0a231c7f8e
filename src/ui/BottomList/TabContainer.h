#pragma once

#include <string>
#include <vector>

namespace UI::ListItems {
class ListItem;
}

namespace UI::BottomList {

// The items of one bottom tab and its two pictures. Several settings tabs with one id fill one
// container; it keeps the pictures of the first of them.
class TabContainer {
 public:
  TabContainer(int tabID, std::vector<ListItems::ListItem*> listItems, std::string tab, std::string selectedTab);

  int TabID() const { return tabID; }
  const std::vector<ListItems::ListItem*>& ListItems() const { return listItems; }
  const std::string& Tab() const { return tab; }
  const std::string& SelectedTab() const { return selectedTab; }

  void AddRange(const std::vector<ListItems::ListItem*>& items);
  // Sorts by Order, rising; items of equal Order keep their relative order.
  void Order();

 private:
  int tabID;
  std::vector<ListItems::ListItem*> listItems;
  std::string tab;
  std::string selectedTab;
};

}  // namespace UI::BottomList
