"""The options page's part of the menu scene "MenuNew": its button on the settings
overlay and the object of its `OptionsPage` (the page draws itself). Used by menu.py."""
from screens import img

HIDDEN = [0.5, 0.5, 0.5, 0]  # faded in with the overlay


def overlay_button():
    """The settings overlay's OPTIONS button, on the lower row beside more games."""
    return img("Optionsoptionsbtn", 0.38, 0.37, 11, "buttons/options", [0, 0, 100, 100], color=HIDDEN)


def options_page():
    """Last in the scene, so the page draws over every other GUI of the menu."""
    return {"name": "OptionsPage", "components": [{"type": "OptionsPage"}]}
