object Form1: TForm
  object Control1: TQXTreeView
    HorzSpacing = 2147483647
  end
end
