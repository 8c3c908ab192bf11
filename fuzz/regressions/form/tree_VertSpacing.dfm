object Form1: TForm
  object Control1: TQXTreeView
    VertSpacing = 2147483647
  end
end
