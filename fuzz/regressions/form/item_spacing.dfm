object Form1: TForm
  Left = 0
  object Bar1: TQXBar
    ItemSpacing = -2147483648
  end
end
