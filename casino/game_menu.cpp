// Interim: replaced by the game menu.
