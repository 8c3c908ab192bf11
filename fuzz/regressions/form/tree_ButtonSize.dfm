object Form1: TForm
  object Control1: TQXTreeView
    ButtonSize = 2147483647
  end
end
