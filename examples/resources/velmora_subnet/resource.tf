resource "velmora_vpc" "app" {
  name       = "app"
  cidr_block = "10.11.0.0/16"
}

resource "velmora_subnet" "example" {
  name          = "app-private"
  vpc_id        = velmora_vpc.app.id
  prefix_length = 24
}
