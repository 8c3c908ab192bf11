object Form1: TForm
  object Control1: TQXContactsTable
    ItemLineHeight = 2147483647
  end
end
