resource "velmora_vpc" "front" {
  name       = "front"
  cidr_block = "10.29.0.0/16"
}

resource "velmora_subnet" "front" {
  name   = "front"
  vpc_id = velmora_vpc.front.id
  type   = "public"
}

resource "velmora_load_balancer" "example" {
  name       = "front"
  vpc_id     = velmora_vpc.front.id
  scheme     = "internet-facing"
  subnet_ids = [velmora_subnet.front.id]
}
