#pragma once

namespace platform {
class Registry;
}

namespace platform::ui {

// Makes every component of the toolkit known to designer data under its type name.
void RegisterUiComponents(Registry& registry);

}  // namespace platform::ui
