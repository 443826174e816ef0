resource "velmora_vpc" "shop" {
  name       = "shop"
  cidr_block = "10.31.0.0/16"
}

resource "velmora_subnet" "shop" {
  name   = "shop"
  vpc_id = velmora_vpc.shop.id
  type   = "public"
}

resource "velmora_load_balancer" "shop" {
  name       = "shop"
  vpc_id     = velmora_vpc.shop.id
  scheme     = "internet-facing"
  subnet_ids = [velmora_subnet.shop.id]
}

resource "velmora_target_group" "shop" {
  name        = "shop-http"
  vpc_id      = velmora_vpc.shop.id
  port        = 8080
  target_type = "instance"
}

resource "velmora_lb_listener" "example" {
  load_balancer_id        = velmora_load_balancer.shop.id
  default_target_group_id = velmora_target_group.shop.id
  protocol                = "HTTP"
  port                    = 80
}
