// placeholder until the window backend lands
